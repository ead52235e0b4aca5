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

// The batch modes Multi-Download and Multi-Upload: not saved, false at every
// start (Multi-Print is the setting MultiPrint).
extern bool multi_download;
extern bool multi_upload;

// Title of the cover being transferred or printed.
extern QString current_title;

// True while a cover type is being applied from a cover window's own choice:
// the media-type switch then keeps Download_Mode and the template checks.
extern bool cover_click;
