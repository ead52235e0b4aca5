#pragma once
// Printing one cover window: the printer set-up, the renderer of the
// window's layout, the cut and fold lines, the end of the document, and the
// records of a printed cover (the history file printed.hst and one
// statistics event per copy).
//
// printed.hst, in the program folder: the title of each printed cover
// (current_title) as one line, Windows-1252, lines separated by CR LF, no
// line break after the last line; newest last.

#include <QString>

class CoverState;

// What became of a print.
enum class PrintOutcome {
    printed,   // the document went to the printer and was recorded
    refused,   // no cover window, or one without pictures: nothing began
    declined,  // the user declined an untested template: document discarded
    failed,    // the renderer or the printer failed: document discarded
};

// Prints cover, the window handed down by whoever asked, as one document:
//  - an empty window (no picture in any holder, unless it is laid out as the
//    text cover) or no window at all shows text 21116, logs 21105 at level
//    2 and prints nothing;
//  - when the renderer fails or the user declines an untested template, the
//    document is killed (single and multi-print alike): no page, no
//    history line, no statistics event;
//  - when the printer refuses to end the document, the document is killed
//    and a box gives the printer's reason and text 21109;
//  - otherwise the images downloads brought into the window are deleted
//    when Delete_Covers is set
//    (status text 21106, else 21108; when the printer wrote a file, that
//    text, ": " and the file's path go to the log at level 1 and the
//    status shows text 21031, ": " and the file's name), the title is
//    appended to printed.hst, "sent_to_printer" is counted Print_Copies
//    times, and in multi-print mode the window is emptied for the next
//    cover.
// The title is current_title; when that is empty, the window's
// cover_title, which current_title then keeps. No title at all writes no
// line.
// The batch routines mark a job that did not print with text 21064 and go
// on with the next.
PrintOutcome print_cover(CoverState* cover);

// A job's print of its window: as print_cover, recorded under the job
// row's title, and the window emptied for the job's next cover.
PrintOutcome print_job_cover(CoverState* cover, const QString& title);

// The covers print_cover (or print_text_cover_alone) printed in this run:
// whoever asks before and after a print learns whether it printed anything,
// whichever road (a single cover, a multi-print) it took.
int printed_cover_count();

// The rows of multi-print jobs that ended without their cover printed, in
// this run: each job's summary notes its own, so a command-line print can
// tell a job that printed part of its list from one that printed it all.
void note_unprinted_covers(int count);
int unprinted_cover_count();

// The text cover when no cover window is laid out for it (the text cover
// window shown by the start-up's switch to that type): printed as
// print_cover prints a window of media type Download_Mode laid out as the
// text cover.
PrintOutcome print_text_cover_alone();

// Printer preparation for cover (null: none, as for the wanted list); a
// step the printer refuses is passed over: select_saved_printer,
// orientation (portrait for the media types "CD" and "VCD" of cover and
// for the wanted list, landscape for the other media types; left as it was
// without a window), line width 5, the Quality setting when it is a number,
// Print_Copies copies; then the line width is read back into
// printer_line_width.
void setup_printer(const CoverState* cover);

// Makes the installed printer named exactly Selected_Printer current (the
// last of that name), else the first installed printer. False when none is
// installed.
bool select_saved_printer();

// Path of printed.hst: an existing file of that name in any letter case, or
// the fixed spelling.
QString printed_history_path();

inline const QString k_stat_sent_to_printer = QStringLiteral("sent_to_printer");
