#pragma once
// Bringing the active cover window to the current cover type (Mode and
// Case_Type), and emptying it.
//
// layout_cover runs switch_cover_window, the layout of the type
// (arrange_cover_window) and show_cover_images. Every routine here passes
// over a call into another part that fails (logged with its name) and goes
// on with the next step; with no cover window the steps on the window are
// skipped and the rest is done.

#include "covers/cover_type_commands.h"

class frm_cover;

// Runs switch_cover_window, arrange_cover_window and show_cover_images;
// the window's row in the assets list then shows its new layout.
void layout_cover();
// The same for window (none: only the steps without a window) in the cover
// type mode and case size case_type: the type a cover was asked in, which
// need not be the user's (Mode). Only the user's own type writes the
// settings (Save_Printer, a repaired Mode or Case_Type).
void layout_cover(frm_cover* window, const QString& mode, const QString& case_type);

// Moves the active window to Mode: Save_Printer off when the type changes
// (or there is no window once the start-up is done), then by the type: last_mode, switch_, import_,
// the Reverse button, and whether the pictures carry over or the window is
// emptied (clear_cover). Pictures carry over between the two in-lays, from
// a two-picture layout to a split cover (crossed: the left path's picture
// goes right and the right path's left, the paths stay), and in
// Multi-Download mode to the DVD full cover, the disc label and the jewel
// case. A Mode that is no cover type is repaired to the DVD full cover of a
// 1 or 2 disc case, with the menu marked and the type applied and logged.
// Emptying the window leaves the job list alone (clear_cover_window).
void switch_cover_window();
void switch_cover_window(frm_cover* window, const QString& mode, const QString& case_type);

// Shows the pictures of the window's new arrangement whose image paths are
// set, hides and empties the others, shows or hides the text cover window;
// logs text 21005 at level 3.
void show_cover_images();
void show_cover_images(frm_cover* window);

// last_type of the active window from its last_mode.
void update_last_type();

// Empties window (none: only the steps without one): printing_list off,
// image paths emptied, import_ 1, the three pictures emptied and hidden, the
// cover's title forgotten (the caption is "Cover N" again, the assets row
// goes), the text cover hidden and erased; logs text 21002 at level 3.
void clear_cover_window(frm_cover* window);

// Unless a job runs (its list is the job's), empties the job list: the
// multi window's rows, the job queue and its copy, the multi progress at 0,
// the status text emptied, queue_count and batch_index 0, the list's file
// name forgotten.
void clear_job_list();

// clear_cover_window and clear_job_list. Without a window, the active one.
void clear_cover();
void clear_cover(frm_cover* window);
