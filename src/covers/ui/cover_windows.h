#pragma once
// The cover windows of the run: the active one, their numbering, and
// opening a new one.

#include "covers/ui/frm_cover.h"

#include <QPointer>

#include <cstdint>

// The cover window the user's focus made the active one: the window the
// Cover Templates menu and the menu commands (File > Print Preview, a
// download) act on, read once where the command starts and handed down.
// Guarded: empty once its window has closed (and until the next cover
// window is activated), which every user treats as "no cover window".
extern QPointer<frm_cover> active_cover;

// Number of the last cover window opened in this run: 0 at start, raised by
// one for each window open_cover_window creates, lowered only when a window
// made for a download that brought nothing goes again
// (give_back_cover_number).
extern std::int32_t last_cover_number;

// Creates, loads and shows a new cover window "Cover N" and makes it the
// active one: LoadCover_Count grows by one, its pictures are emptied, its
// media type is Download_Mode and its Template_Type the case-template code
// of the Cover Templates menu. The Cover Templates menu shows while a
// cover window is open, unless the image editor's menus are up.
void open_cover_window();

// A window opened for a cover that never came goes again: when it was the
// last one opened, its number is given back for the next window.
void give_back_cover_number(const frm_cover* window);
