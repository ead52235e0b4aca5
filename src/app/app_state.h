#pragma once
// Flags and texts of the main program that several parts share.

#include <QString>

#include <optional>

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


// The file the print list in the multi window belongs to: the file it was
// read from whole or last saved to. File > Save writes there again without
// asking. Emptied by File > Save As, when the multi window closes, and
// whenever the window's list goes (clear_cover, File > Open): no list that
// takes its place (another list opened, a Compare's matches) is saved over
// the file of the one before.
extern QString last_save_name;

// True from the first compare of the wanted-covers window until that window
// closes: a multi job that ends returns to it.
extern bool batch_from_wanted;

// The modules the user had switched on when an opened list (a print list, a
// wanted list) put the program into a batch mode of its own: that mode lasts
// for this run, and these are what the settings keep at exit. Empty
// until such a file is opened, and emptied again by any later choice of a
// mode (the View commands, the options dialog).
struct UserModes {
    bool downloads = false;
    bool file_browser = false;
    bool multi_print = false;
};
extern std::optional<UserModes> modes_before_opened_list;
