#pragma once
// The scripted test mode's verbs of the image windows:
//   do: mouse press|move|release X Y [right] [alt]  the pointer on the
//       active window's view, at view position X, Y (left button unless
//       "right"; "alt" holds Alt down over the view first);
//   do: report image   logs "image: CAPTION | WxH | zoom Z | dirty 0/1 |
//       tool N", or "image: none | tool N" without an image window;
//   do: scroll X Y   the active window's scroll bars dragged to X and Y
//       (each held to its range), then "scroll: X Y" as they stand;
//   do: grab-picture FILE   the active picture, full size, as PNG;
//   do: open-image FILE   (test mode) the picture file into a new window as
//       Open in Editor puts it.
// "type" (into the text box after a click of the text tool) and "sync"
// are widget_verbs.h's.

namespace scripted {

// Adds the verbs above to the verb table, and the picture's targets and
// state to screen_targets.h's reports.
void add_image_verbs();

}  // namespace scripted
