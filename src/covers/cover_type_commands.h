#pragma once
// The commands of the Cover Templates menu as data, and the two routines
// that set the menu's check marks (clear_mode_menus, check_mode_menu).
//
// A command makes its cover type current: Mode, Case_Type (the DVD case
// size, empty for every other type) and paper_class, and marks its own item
// (the only item marked afterwards). The commands of the DVD full cover,
// the disc label and the jewel case also switch the main window's media
// type (DVD, CD, VCD) and give the active cover window that media type and
// the case-template code of the marks; the other eight leave the media type
// alone. The text cover's command lays the active window out as the text
// cover, which shows the text cover window. Running a command on the windows
// is the cover windows' part (covers/ui/cover_type_menu.h).

#include "covers/cover_types.h"

#include <QList>
#include <QString>

#include <optional>

#include <cstdint>

struct CoverTypeCommand {
    CoverMenuItem item;
    QString media_type;  // empty: the command leaves the media type alone
    QString mode;
    QString case_type;  // empty for every type but the DVD full cover
    std::int16_t paper_class;
};

// The fourteen commands, in menu order.
const QList<CoverTypeCommand>& cover_type_commands();

// The command of an item; nullptr for the two submenus, which have none.
const CoverTypeCommand* find_cover_type_command(CoverMenuItem item);

// The Cover Templates item whose check mark shows a cover type: the type's
// own item, for the DVD full cover the item of its case size ("1 or 2 Disc
// Case" for any other case size); none for a text that is no cover type.
std::optional<CoverMenuItem> cover_menu_item_for(const QString& mode, const QString& case_type);

// Takes every check mark off, empties Case_Type and logs text 21004 at
// level 3.
void clear_mode_menus();

// Marks the menu for Mode and Case_Type as loaded from the settings: every
// mark off (logged as in clear_mode_menus, Case_Type kept), then the item of
// Mode, for the DVD full cover the item of its case size ("1 or 2 Disc
// Case" for any other case size), and the type's paper class. A Mode that is
// no cover type marks nothing and leaves the paper class as it was.
void check_mode_menu();
