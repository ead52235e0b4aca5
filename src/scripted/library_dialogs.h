#pragma once
// The scripted answers of the library's small modal windows (platform/gui/
// scripted_dialogs.h): the history viewer ("history_viewer:"), the search
// window ("search:") and the usage statistics ("usage_stats:"). Each logs
// the window's state and takes its answers; with none left, or one it does
// not know, the window closes.
//
//   history_viewer:  "grab FILE", "clear", "close" (library/ui/frm_list.h)
//   search:          "text T", "type T", "grab FILE", "grab screen FILE",
//                    "move X Y" as a user drags the window, "report place"
//                    for its frame and the screen's work area, "search",
//                    "close" (library/ui/frm_search.h)
//   usage_stats:     "grab FILE", "close" (library/ui/frm_stats.h)

namespace scripted {

void add_library_dialogs();

}  // namespace scripted
