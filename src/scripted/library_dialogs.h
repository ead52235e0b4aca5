#pragma once
// The scripted answers of the library's small modal windows (platform/gui/
// scripted_dialogs.h): the history viewer ("history_viewer:"), the search
// window ("search:") and the usage statistics ("usage_stats:"). Each logs
// the window's state and takes its answers; with none left, or one it does
// not know, the window closes.

namespace scripted {

void add_library_dialogs();

}  // namespace scripted
