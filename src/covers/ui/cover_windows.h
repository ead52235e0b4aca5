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
// The same for a cover asked for in a cover type (mode, case size
// case_type) and a media type, whatever the user has chosen since: the
// window is laid out in them and made for the media type. Answers it.
frm_cover* open_cover_window(const QString& mode, const QString& case_type, const QString& media_type);

// The user has set window aside (hidden, or kept out of another window's
// work): it is not the window he works in until he activates it again, so
// nothing that acts on the active window reaches it.
void set_cover_aside(const frm_cover* window);

// A window opened for a cover that never came goes again: when it was the
// last one opened, its number is given back for the next window.
void give_back_cover_number(const frm_cover* window);
