#pragma once
// The scripted commands that look at the cover library's windows:
//
//   grab-multi FILE    saves a picture of the multi window with its frame
//                      and logs "multi: progress N | TITLE: STATUS | ...",
//                      what the main window's host says of its lines
//                      (app/main_window_host.h)
//   needed ...         acts on the wanted-covers window (library/ui/
//                      frm_needed.h) through its controls' names: "needed
//                      type NAME TEXT" fills a box, "needed tick NAME 1|0"
//                      sets a check box, "needed menu NAME" chooses an item
//                      of its menu bar, "needed report" logs its rows,
//                      status text, Compare caption, label, the list's place
//                      and whether it shows, "needed grab FILE" saves a
//                      picture of it with its frame, "needed move X Y"
//                      moves the frame, "needed place" logs the frame's
//                      place

namespace scripted {

// Adds the verbs above to the verb table.
void add_library_verbs();

}  // namespace scripted
