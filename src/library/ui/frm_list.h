#pragma once
// The history viewer: a small modal window that shows one history file
// (download.hst, printed.hst or uploads.hst in the program folder) and can
// empty it; the list of new covers uses it too.

#include <QString>

// View > History: kind "Download", "Print" or "Upload".
void show_history(const QString& kind);
// View > Weeks New Cover List.
void show_new_covers();
