#pragma once
// The scripted test mode's commands of the cover windows and printing:
//   do: drop FILE [FILE ...]   drops files on the active cover window
//   do: print                  runs the Print command
//   do: report printer         logs "printer-settings: Selected_Printer=A
//                              Quality=-4 Print_Copies=1 Save_Printer=False
//                              No_8x11_Nag=False DVD_Template=NAME"
// A drop with no cover window open logs "do: drop: there is no cover
// window" and drops nothing.

// Adds the verbs above to the scripted commands (script_verbs.h).
void register_cover_verbs();
