#pragma once
// The scripted commands of Freshen's update wizard (freshen/ui/frm_wizard.h)
// that belong to it alone; its buttons, labels, status panel and pictures
// are reached by the verbs both programs share (widget_verbs.h: "press
// cmd_next", "report label lbl_dfile", "grab FILE" ...):
//
//   report progress          "progress: single V/MAX total V/MAX label TEXT"
//                            (TEXT: the status label's whole text)

namespace scripted {

// Adds the verb above to the verb table.
void add_wizard_verbs();

}  // namespace scripted
