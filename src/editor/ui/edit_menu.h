#pragma once
// The Edit menu's picture commands on the active image window: Undo, Redo,
// Cut, Copy, Paste, Select All and Clear Selection, and their menu items
// connected. Undo and Redo enable each other, in each image window for
// itself.

// Connects the main window's Edit menu items to the commands below.
void connect_edit_menu();

void edit_undo();
void edit_redo();
void edit_cut();
void edit_copy();
void edit_paste();
void edit_select_all();
void edit_select_none();
