#pragma once
// The print command: what a request to print means in the work mode of the
// moment. Multi-Upload starts the upload run; Multi-Download and Multi-Print
// confirm the queued job with its number of covers and start the batch;
// otherwise the current cover type's template and paper are checked, the
// letter-paper warning and the printer dialog shown as needed, and every
// open cover window printed, grouped by layout (the assets list's Type
// column) with a paper prompt whenever the layout changes.

#include <QString>

class frm_cover;

// The layout for which the paper prompt was shown last: empty at
// start, changed only by the prompt, kept from one print to the next.
extern QString last_announced_type;

// File > Print (also the multi job window's button and the "/p " start):
// previewing off, the printer dialog loaded with the Print caption (text
// 23001), then start_print. True when at least one cover went to the
// printer before it returned.
bool mnu_file_print_Click();

// File > Page Setup: the printer dialog modally with the caption text 23010
// and a button (text 23011) that only closes it; nothing is checked or
// printed.
void mnu_file_page_setup_Click();

// The print command proper:
//  1. refused, before any dialog, while what it would start must wait
//     (library/meetings.h): a job while another job or a transfer runs,
//     a print of the open covers while a job runs (the multi window's
//     button, which reads text 21044 then, stops the job);
//  2. Multi-Upload: the progress bar's maximum is the queue's length; an
//     empty job list shows text 21070 and uploads nothing; otherwise the
//     upload of queue row 1 starts;
//  3. Multi-Download: confirm_and_print without a paper check;
//  4. otherwise check_category_paper: when the letter-paper warning came
//     up, it leads on to the printer dialog when it closes and nothing
//     prints before; else with the saved printer confirm_and_print at once,
//     without it the printer dialog modally (its Print button leads to
//     confirm_and_print).
// A step that fails ends the command with the printer dialog shown
// modally.
void start_print();

// The template and paper settings of the current cover type's category
// (none for the text cover): an empty one turns Save_Printer off for good;
// then the letter-paper check of the paper. Returns Save_Printer.
bool check_category_paper();

// Paper_Size becomes the code of paper_name; when the letter-paper warning
// is due (print_command_rules.h) it is shown (not modal) and the printer
// dialog hidden.
void check_letter_paper(const QString& paper_name);

// Asks to confirm a multi job (OK starts it, Cancel does nothing), or
// prints the open cover windows when no multi job is on.
void confirm_and_print();

// Sorts the assets list by layout once, then prints the cover window of
// each row in that order (rows without an open cover window are passed
// over), each under its row's title; then the text cover when its window
// is shown and no row printed it (a cover window laid out as the text
// cover that never held a picture has no row): through the window laid out
// for it, or alone when there is none. Each printed cover is logged at
// level 1.
void print_open_covers();

// Row i (from 1) of the assets list: the visible cover window, in creation
// order the first, that has that row's title, brought to the front after
// the paper prompt when the row's layout differs from last_announced_type;
// nullptr when there is none (or it closed during the prompt).
frm_cover* activate_listed_cover(int i);
