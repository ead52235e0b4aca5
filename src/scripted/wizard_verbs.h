#pragma once
// The scripted commands of Freshen's update wizard (freshen/ui/frm_wizard.h),
// which reach the wizard's controls by their object names:
//
//   next, back, cancel       press the button of that name
//   close                    closes the wizard as its close box does
//   row TEXT on|off          ticks or clears the row TEXT of the list of
//                            available updates
//   report progress          "progress: single V/MAX total V/MAX label TEXT"
//                            (TEXT: the status label's whole text)
//   report file-label        "file-label: TEXT | tip TOOLTIP", the file
//                            name's label
//   report status-panel      the same of the status bar's panel
//   report end-line          "end-line: TEXT", the large line of the last
//                            page, or "(hidden)"
//   grab FILE                saves a picture of the wizard

namespace scripted {

// Adds the verbs above to the verb table.
void add_wizard_verbs();

}  // namespace scripted
