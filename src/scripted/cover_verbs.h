#pragma once
// The scripted test mode's commands of the cover windows and printing:
//   do: cover-move X Y         moves the active cover window's frame to X, Y
//                              pixels of the window area, where the user's
//                              drag of its title bar ends
//   do: cover-place            logs "cover-place: X,Y", the frame's place,
//                              or "cover-place: none"
//   do: drop FILE [FILE ...]   drops files on the active cover window
//   do: print                  runs the Print command
//   do: report printer         logs "printer-settings: Selected_Printer=A
//                              Quality=-4 Print_Copies=1 Save_Printer=False
//                              No_8x11_Nag=False DVD_Template=NAME"
//   do: text-title TEXT        types the text cover's caption and presses
//                              its Font button
//   do: cover-type NAME        makes NAME the cover type, as a Cover
//                              Templates command does
//   do: grab-text-cover FILE   saves a picture of the shown text cover
//                              window
//   do: preview FILE           opens the print preview, logs "preview:
//                              papers=.. selected=.. box=WxH locked=0|1",
//                              saves a picture of it and closes it
// A drop with no cover window open logs "do: drop: there is no cover
// window" and drops nothing.

namespace scripted {

// Adds the verbs above to the scripted commands (script_verbs.h).
void add_cover_verbs();

}  // namespace scripted
