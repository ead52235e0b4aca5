#pragma once
// The text of a print list (".zpl"): the rows of a multi-print kept in a
// file, so the same covers can be printed again later. Pure text work, no
// windows and no queue: the save and read commands (library/ui/print_lists.h)
// carry the rows between these texts and the job queue.
//
// Two kinds of list, one line per row, each line ended by CR LF:
// - a download list: the marker line "Download on the Fly", then the
//   catalogue titles, fetched from the server when printed;
// - a local list: no marker, the full paths of picture files on disk.

#include <QList>
#include <QString>

#include <functional>

inline constexpr char k_print_list_marker[] = "Download on the Fly";

enum class PrintListKind { download, local };

// One row of a print list: the title the job list shows and what the queue
// keeps in its second column (the catalogue title or the file's path).
struct PrintListRow {
    QString title;
    QString source;
};

// Whether a text names something; for a saved list, an existing file.
using PathCheck = std::function<bool(const QString& path)>;

// The kind a queue is saved as: a download list in the download work mode
// unless the first row's source is an existing file; a local list
// otherwise.
PrintListKind saved_print_list_kind(bool downloads, const QString& first_source, const PathCheck& is_file);

// The file's text: for a download list the marker line and each row's
// title, for a local list each row's source; CR LF after every line, the
// last one too. No rows: the marker line alone, or the empty text.
QString print_list_text(const QList<PrintListRow>& rows, PrintListKind kind);

// The title a print list line is shown under: the line without its folder
// (everything up to and including its last "/"), without every "_full.jpg"
// (exact case), with every "_" as a blank. ".jpg" otherwise stays.
QString print_list_title(const QString& line);

// One line of a list read back. Refused lines are not queued: in a
// download list a title that is no safe cover name, in a local list a line
// that is no full path. A local list's full path that names no regular
// file (deleted or moved since the save) is missing: it keeps its row, so
// the print counts it among the covers it could not print.
struct PrintListEntry {
    PrintListRow row;
    bool refused = false;
    bool missing = false;
};

struct PrintListReading {
    // Empty text (no line at all): nothing decided, the work mode keeps its
    // value.
    bool has_kind = false;
    PrintListKind kind = PrintListKind::download;
    QList<PrintListEntry> entries;
    // A download list without the marker: its first line was taken for a
    // heading and is in no entry, so the list written back would lack it.
    bool first_line_dropped = false;
};

// Reads a list's text. Lines end in CR LF, LF or CR; empty lines are
// skipped. The kind: a first line that is the marker, a download list (the
// marker is no entry); else any line that is an existing regular file or a
// full path, a local list of which every line is an entry (the missing
// files marked so, whatever is no full path refused); else a download list
// of whose lines the first is no entry. In a download list a further marker
// line is no entry either.
// safe_name vets a download list's titles, is_file a local list's paths.
PrintListReading read_print_list_text(const QString& text, const PathCheck& is_file, const PathCheck& safe_name);

// The same reading for a list too long to hold, in two steps: lines hands
// the list's lines in order to its taker, from the first, each time it is
// called (whole false: a line cut short, too long to name a file), and
// answers false when it could not. print_list_kind reads the kind (a list
// that could not be read has none); print_list_entries then hands the
// entries of a list of that kind in order to take until take answers
// false. Neither keeps an entry.
using PrintListLineTaker = std::function<bool(const QString& line, bool whole)>;
using PrintListLines = std::function<bool(const PrintListLineTaker& take)>;
PrintListReading print_list_kind(const PrintListLines& lines, const PathCheck& is_file);
void print_list_entries(const PrintListLines& lines, const PrintListReading& kind, const PathCheck& is_file,
                        const PathCheck& safe_name, const std::function<bool(const PrintListEntry& entry)>& take);
