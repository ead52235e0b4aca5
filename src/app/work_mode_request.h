#pragma once
// A change of the main window's work modes or panes as one of its roads
// asks for it: the View menu, Tools > Options' Save & Exit, the Image
// Tool's entry and exit, the start's restore, a job's end, an opened print
// list. The main window's mode owner takes it (MainWindowHost::
// change_work_modes): it asks the meeting table first, then sets the flags
// and the controls and lays the panes out once.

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
    // Options' Save, the print-list reader and an opened file: the flags
    // wanted (none: as they are).
    std::optional<bool> downloads;
    std::optional<bool> multi_print;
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
