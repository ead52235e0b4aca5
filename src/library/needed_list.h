#pragma once
// The wanted list without its window: the rows, the ".zcn" file's text both
// ways, the matches in the catalogue, the printed rows marked and removed,
// and the printable list. Widget-free.
//
// The file: plain text (Windows-1252 on disk), one line per row "id,title,
// printed" followed by CR LF, the last line too; the older form has only
// "id,title". A field ends at a comma or a line end, records are not bound
// to lines, blanks before a field are skipped, and a field opened by a
// double quote runs to the next double quote (so it may hold commas).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One row of the wanted list: its id (text, normally a whole number), the
// catalogue title (never empty) and the printed flag ("True" or "False").
struct WantedRow {
    QString id;
    QString title;
    QString printed = QStringLiteral("False");

    bool operator==(const WantedRow&) const = default;
};

// The rows of a list have room for this many (a 16-bit count).
inline constexpr int k_wanted_rows_max = 32767;

// The file's text for the rows; empty for no rows. A title that holds a
// comma (or a line end), or begins with a blank or a double quote, is
// written in double quotes so that it reads back whole; every other field
// as it stands.
QString needed_list_text(const QList<WantedRow>& rows);

// False for a title the file cannot carry: one that must be quoted (see
// above) and holds a double quote itself.
bool needed_title_writable(const QString& title);

// What reading a file's text gave.
struct NeededListRead {
    QList<WantedRow> rows;  // in file order, to be appended to the list
    // A pass read to the end: the caller logs the read and shows the count.
    bool completed = false;
    // The three-field pass stopped at a record it could not read after it
    // had taken rows: those stay, the rest of the file is not read.
    bool rest_unread = false;
};

// Reads a wanted-list file's text: first as records of three fields (a
// printed field other than exactly "True" or "False" skips that record and
// every later one; an empty title skips its record); when that pass fails
// (an id that is no number within the 16-bit range, the text ending inside
// a record) before it took any row, again as records of two fields (id,
// title; printed "False"). Ids are written back in decimal; an id with a
// fraction is rounded half to even ("007" gives "7", "2.7" gives "3"); an
// empty id is no number. One read takes at most k_wanted_rows_max rows: a
// pass that reaches that many stops there as at a record it cannot read.
NeededListRead read_needed_list_text(const QString& text);

// The text filled to four characters: blanks removed, one to three zeros in
// front of a shorter text; an empty text or one longer than four becomes
// empty ("7" → "0007", "1 2" → "0012", "12345" → "").
QString pad4(const QString& text);

// The printable list of the rows whose printed flag is "True" (printed) or
// "False" (not printed): two CR LF; the heading (31 characters, ending in a
// blank) "Count |  ID NUMBER  |    TITLE "; a rule of 57 underscores; then
// one line per row: its running number and its id each through pad4, and
// its title.
QString needed_print_text(const QList<WantedRow>& rows, bool printed);

// True for an id that reads back from the file as a whole number from 1 to
// k_wanted_rows_max ("12", "2.7"); false for one the reader stops at ("A1",
// "40000") and for 0 or less.
bool needed_id_readable(const QString& id);

// Marks, for each printed title in order, the first row not marked yet
// whose title equals it lower-cased: printed "True". So two printed titles
// mark two rows of that title; a printed title with no such row left marks
// nothing. Returns the indexes of the rows marked, in order.
QList<int> mark_printed_rows(QList<WantedRow>& rows, const QStringList& printed_titles);

// Removes every row marked printed; returns their titles in list order.
QStringList remove_printed_rows(QList<WantedRow>& rows);

// The catalogue titles that match the rows not printed, row by row and in
// catalogue order within a row (a title matching two rows comes twice):
// the lower-cased title contains the lower-cased wanted title, or equals it
// when exact is set. after_row, when set, runs after each row (printed rows
// too), for a progress bar.
QStringList find_needed_matches(const QList<WantedRow>& rows, const QStringList& catalogue, bool exact,
                                const std::function<void()>& after_row = {});
