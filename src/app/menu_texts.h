#pragma once
// Menu captions in the user's language. The keyed items of the main window's
// menu tree are listed here with their language keys; the main window fills
// the key-to-item table with one caption setter per item, and
// apply_menu_texts gives every registered item the text of its key. Items
// without a key (separators, Page Setup, Print, ...) are not in the table and
// keep their own captions.

#include <QList>
#include <QString>

#include <functional>

struct MenuTextKey {
    const char* menu;     // name of the menu item ("mnu_file_exit")
    int index;            // item of a control array (0 ...), -1 for a single item
    const char* key;      // language key ("10060")
    const char* caption;  // caption before the language texts apply ("E&xit")
};

// Every keyed menu item, in menu order.
const QList<MenuTextKey>& menu_text_keys();

using CaptionSetter = std::function<void(const QString& caption)>;

// Adds an item to the key-to-item table; items keep the order they were added in.
void register_menu_text(const QString& key, CaptionSetter set_caption);

// Empties the table (the main window goes away; tests).
void clear_menu_texts();

// Sets every registered item's caption to get_text of its key, in table
// order; an empty text gives an empty caption.
void apply_menu_texts();
