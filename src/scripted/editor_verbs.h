#pragma once
// The scripted commands that read the image editor's state:
//
//   report tool         "tool: current N | last N", the current tool and
//                       the last one chosen by its button
//   report colors       "colors: fg R G B | bg R G B | box N | bars R G B",
//                       the working colours, the box the bars edit and the
//                       bars' numbers (editor/color_pane.h)
//   grab-colors FILE    a picture of the left bar's colour panel (the main
//                       window's "ColorsBg") as it is drawn; "do:
//                       grab-colors: no colour pane" without one

namespace scripted {

// Adds the verbs above to the verb table.
void add_editor_verbs();

}  // namespace scripted
