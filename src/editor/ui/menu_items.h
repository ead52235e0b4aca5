#pragma once
// The editor's menu commands connected to the main window's menu items.

// Connects the main window's menu item of that name ("mnu_edit_undo") to
// command; a name the menus lack connects nothing.
void connect_menu_item(const char* name, void (*command)());
