#pragma once
// The catalogue file cover_list.dat and the side pane's title list.
//
// The file (Windows-1252, written whole by Varevu) holds for each media type
// T two sections: the current covers between the lines "[T]" and "[/T]", the
// new covers between "[NEWT]" and "[/NEWT]". Each line is an image file name:
// the words of the title joined by "_" and one of the suffixes "_full.jpg",
// "-cd.jpg", "-back.jpg", "-front.jpg"; a cover with two images is listed as
// its "-back.jpg" line and its "-front.jpg" line in a row, which fold into
// one title. Line ends are CR LF, LF or CR.
//
// The reader keeps the old program's quirks, since catalogues written for it
// rely on them:
// - a marker is found without regard to case but taken out of the section
//   only when spelt in upper case: "[psx]" opens the PSX section and becomes
//   its first title;
// - the character after a line end belongs to the next line whatever it is,
//   so CR LF is one line end, an empty line in a CR LF file gives an empty
//   title, an empty line in an LF file is absorbed; text after the last line
//   end is not read (a title on the end marker's line is lost);
// - the suffixes are removed wherever they stand in the line;
// - a line whose title equals the previous line's is skipped (this folds
//   back and front), also when the previous title was kept out.
//
// Widget-free: the main window's list is filled through main_host().

#include "app/main_window_host.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The most titles a table takes; the rest of a longer section is dropped.
inline constexpr int k_max_catalogue_titles = 20000;

// A load keeps this many bytes of each section from the file's read (four
// times as many each time the titles read from them are not yet certain),
// so that a catalogue of a million titles is held and decoded only as far
// as its capped table goes.
inline constexpr qsizetype k_catalogue_first_part_bytes = qsizetype{1} << 20;

// One title table. A load keeps its titles as the places of their lines in
// the section's bytes (Windows-1252) and makes a title's text when it is
// asked for: the side pane lists a section without making the texts of
// thousands of titles at the start. The whole table as texts, which the
// search and the wanted-list compare read, is made on its first use and
// kept.
class TitleColumn {
public:
    TitleColumn() = default;
    TitleColumn(QStringList titles) : m_list(std::move(titles)) {}  // NOLINT: a table is written as its titles
    TitleColumn& operator=(QStringList titles);

    qsizetype size() const { return m_lines.isEmpty() ? m_list.size() : m_lines.size(); }
    bool isEmpty() const { return size() == 0; }
    QString at(qsizetype i) const;
    // The first character of title i; none for an empty title.
    std::optional<QChar> front_at(qsizetype i) const;

    // Every title, in order.
    const QStringList& list() const;
    operator const QStringList&() const { return list(); }  // NOLINT: read wherever titles are

    void append(const QString& title);
    // Appends the title of the line of section (its bytes, line end not
    // included) that starts at begin and has length bytes.
    void append_line(const QByteArray& section, qsizetype begin, qsizetype length);
    void reserve_lines(qsizetype titles);

    bool operator==(const TitleColumn& other) const { return list() == other.list(); }
    bool operator==(const QStringList& other) const { return list() == other; }

private:
    struct Line {
        qint32 begin;
        qint32 length;
    };
    QStringList m_list;          // the titles as texts, when they were given so
    QByteArray m_section;        // or the section they are read from
    QList<Line> m_lines;         // and the places of their lines in it
    mutable QStringList m_made;  // the texts of the lines, once asked for
    mutable bool m_is_made = false;
};

// The catalogue title tables of one media type, in file order (from index 0;
// the counts are the tables' sizes). The search and the wanted-list compare
// read the current titles.
struct TitleTables {
    TitleColumn cover_titles;  // current titles, after the cover-language filter
    TitleColumn new_titles;    // new-cover titles, never filtered

    int cover_count() const { return static_cast<int>(cover_titles.size()); }
    int new_count() const { return static_cast<int>(new_titles.size()); }

    bool operator==(const TitleTables&) const = default;
};

// The tables of the media type loaded last (refilled by every load).
extern TitleTables title_tables;

// Which of a media type's two sections.
enum class SectionKind { current, new_ };

// The text of a section in the catalogue text: from the start of its first
// start marker ("[T]" or "[NEWT]", without regard to case) up to, not
// including, the first end marker at or after it; none when either marker is
// missing.
std::optional<QString> find_cover_section(const QString& catalogue, const QString& media_type, SectionKind kind);

// True when the catalogue text holds, for every media type, both of its
// sections, each from its start marker to its end marker: what every
// catalogue that arrived whole has. A catalogue cut short (a connection
// dropped, a server that sent part of its file) lacks the end of a section
// or the sections after it. A new catalogue replaces the one the user has
// only when it reads whole.
bool catalogue_reads_whole(const QString& catalogue);
// The same for a catalogue's bytes (Windows-1252).
bool catalogue_bytes_read_whole(const QByteArray& bytes);
// The same for the program folder's catalogue; false when it is missing or
// cannot be read.
bool catalogue_file_reads_whole();

// Appends the titles of one section text to tables (cover_titles for the
// current kind, new_titles for the new kind) as the header tells. A current
// title is kept only when Filter_Languages is off or its cover language is
// shown. A title that could lead a file path astray ("..", "a/b", ".x",
// control characters ...) is logged at level 2 and left out. A table that
// would grow past k_max_catalogue_titles ends the reading, silently.
void parse_cover_section(const QString& media_type, QString text, SectionKind kind, TitleTables& tables);

// Loads both sections of media_type from the program folder's catalogue into
// title_tables and shows the section of Cover_Segment. Empties the list
// first. A missing catalogue logs text 21036 (not again while
// *missing_logged is set; it is then set); a missing catalogue, a missing
// marker of the current section or an unreadable file log text 21037 and
// show it in the status bar, leave the list empty and the count label as it
// was, and answer false. A missing new-covers section is logged at level 2
// and leaves the new titles empty; the current titles are shown.
bool load_cover_list(const QString& media_type, bool* missing_logged = nullptr);

// Fills the list with the section of Cover_Segment from title_tables and
// sets the count label; text 21041 in the log when that fails.
void show_cover_section(const QString& media_type);

// The rows of a section: "Complete List" every current title, "0-9" the
// current titles beginning with "0" to "9", "New Covers" the new titles, any
// other section the current titles whose first character in lower case
// equals letter (the section box's text) in lower case.
QStringList cover_section(const TitleTables& tables, const QString& segment, const QString& letter);
// The same rows, each title's text made when the row is asked for. The rows
// keep the titles they were made from when the tables are loaded again.
std::shared_ptr<const TitleRows> cover_section_rows(const TitleTables& tables, const QString& segment,
                                                    const QString& letter);

// The count label: "<current> Total <media> Covers     <listed>  Covers in Section".
QString cover_count_caption(const TitleTables& tables, const QString& media_type, int listed);

// The one title lookup of the search and the wanted-list compare: the
// titles, in their order, that contain text (exact: that equal text) once
// both are in lower case. Nothing else is normalised: blanks, "_" and signs
// count as they stand. An empty text is contained in every title.
QStringList find_titles(const QStringList& titles, const QString& text, bool exact);

// The new-covers list of a catalogue text: for each media type in table
// order a line "[T]", then its new titles (read as a new section is read,
// never filtered), every line ended by CR LF. A type without a new section
// has only its "[T]" line.
QString new_covers_text(const QString& catalogue);

// Writes new_covers.txt in the program folder (Windows-1252, replaced
// whole) from the program folder's catalogue; a missing or unreadable
// catalogue gives the six headings alone. False when it could not be
// written.
bool write_new_covers_file();
