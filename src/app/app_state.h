#pragma once
// Flags and texts of the main program that several parts share.

#include <QString>

// False until the window set-up from the settings has run; events that the
// set-up itself fires (selection boxes, the cover-type apply) do nothing
// while it is false.
extern bool startup_done;

// The file to open next: the command line, the open dialogs and file drops
// write it, open_file reads and clears it.
extern QString open_path;
