#pragma once
// A change of the main window's work modes or panes as one of its roads
// asks for it: the View menu, Tools > Options' Save & Exit, the Image
// Tool's entry and exit, the start's restore, a job's end, an opened print
// list, a cover type's layout, a cover window's or the multi window's
// closing, the New Image dialog, the program's end. The main window's mode
// owner takes it (MainWindowHost::change_work_modes): it asks the meeting
// table first, then sets the flags and the controls and lays the panes out
// once.

#include <QString>

#include <optional>

enum class ModeRoad {
    // A View menu item: `which` with its new check mark `on`.
    view_menu,
    // Tools > Options' Save & Exit: the flags it holds.
    options_save,
    // An image window brought the editor in (on) or the last one left.
    image_window,
    // The start's restore from the settings record.
    start_restore,
    // The print-list reader: a batch of the list's kind.
    print_list,
    // The multi job window closed: the batch is over.
    multi_closed,
    // File > Open of a list or a picture (also a file dropped on a window):
    // the flags it sets under the marks (`downloads`, `multi_print`); with
    // `which` multi_print and `on`, the print-list reader's tick of View >
    // Multi-Print with its flag. Nothing else changes: the reader lays the
    // controls out by the print_list road once it knows the list's kind.
    opened_file,
    // A cover type's layout (VHS, the in-lays, the split covers, the text
    // cover...): `downloads` and `multi_print` off under their marks. The
    // cover type met the table before its layout began.
    cover_type,
    // A cover window closed during Multi-Upload: the flags it ends
    // (`downloads`, `multi_print`, `multi_upload`) under their marks.
    cover_closed,
    // The New Image dialog's OK or Cancel: View > Image Tool's mark with its
    // flag (`img_tool`). File > New met the table before the dialog; the
    // window OK makes brings the editor's menus by the image_window road.
    new_image,
    // The program ends: the flags the settings keep (`downloads`,
    // `file_browser`, `multi_print`) are the modules the user chose, not an
    // opened list's batch. Nothing shown changes.
    program_end,
};

enum class ModeSwitch {
    none,
    download,
    browser,
    multi_download,
    multi_print,
    multi_upload,
    image_tool,
    logging,
    preview,
    assets,
};

struct ModeRequest {
    ModeRoad road = ModeRoad::view_menu;
    // The View menu and the image windows: the switch and its new state.
    ModeSwitch which = ModeSwitch::none;
    bool on = false;
    // Options' Save, the print-list reader, an opened file and the roads
    // that set flags under their marks: the flags wanted (none: as they
    // are).
    std::optional<bool> downloads;
    std::optional<bool> file_browser;
    std::optional<bool> multi_print;
    std::optional<bool> multi_upload;
    std::optional<bool> img_tool;
    std::optional<bool> show_logging;
    std::optional<bool> show_preview;
    std::optional<bool> show_assets;
};

// What became of a request: refused (nothing changed; why says so, as the
// status bar and the log were told) or done.
struct ModeAnswer {
    bool done = true;
    QString why;
};

// Stores the flags request asks for in the settings record and the batch
// flags: its wanted flags, and what its road itself means for them (the
// print-list reader's tick of Multi-Print, the multi window's closing). The
// one writer of the flags a road hands in, with a main window and without.
void store_requested_flags(const ModeRequest& request);
