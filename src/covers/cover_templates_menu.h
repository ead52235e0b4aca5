#pragma once
// The Cover Templates menu as a model: its sixteen items with their check
// marks, and the case-template code read from and written to those marks.
// The main window builds its real menu from cover_menu_items() and follows
// the marks through the listener; the cover-type commands set the marks here.

#include "covers/cover_types.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>

struct CoverMenuItemInfo {
    CoverMenuItem item;
    QString name;       // "mnu_mode_disc"
    int level;          // 1 an item of the menu, 2 an item of a submenu
    QString mode;       // the cover type it stands for; empty for the two submenus
    QString case_type;  // the case size, for the four case-size items
    bool has_command;   // false for the two submenus
};

// The sixteen items in menu order.
const QList<CoverMenuItemInfo>& cover_menu_items();
const CoverMenuItemInfo& cover_menu_item_info(CoverMenuItem item);

class CoverTemplatesMenu {
public:
    using Listener = std::function<void(CoverMenuItem item, bool checked)>;

    bool checked(CoverMenuItem item) const;
    // Sets a check mark and tells the listener, also when it does not change.
    void set_checked(CoverMenuItem item, bool checked);
    // Takes the check marks off all sixteen items.
    void clear_checks();
    void set_listener(Listener listener) { m_listener = std::move(listener); }

private:
    std::array<bool, cover_menu_item_count> m_checked{};
    Listener m_listener;
};

// The main window's Cover Templates menu.
CoverTemplatesMenu& cover_templates_menu();

// The case-template code of the check marks (`frm_main.get_cover_template`):
// of the ticked items among disc 0, jewel 1, "1 or 2" 2, "3" 3, "4 or 5" 4,
// "6 or 7" 5, the last in that order wins; 0 when none of them is ticked.
std::int16_t get_cover_template();

// `frm_main.set_cover_template`: ticks the item of the code 0 to 5 that sNum
// holds (a number, or a text that reads as one in the user's locale, blanks
// around it allowed). Unticks nothing and changes neither Mode, Case_Type
// nor the paper class. Any other value, an empty or Boolean value included,
// ticks nothing.
void set_cover_template(const QVariant& sNum);
