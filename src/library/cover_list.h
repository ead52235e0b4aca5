#pragma once
// The catalogue file cover_list.dat as the side pane reads it: for each media
// type T the current titles between the markers "[T]" and "[/T]" and the new
// titles between "[NEWT]" and "[/NEWT]" (markers found without regard to
// case), one title per line. Windows-1252 text, CR LF or LF line ends.
// Widget-free: the main window fills its title list from these tables.

#include <QString>
#include <QStringList>

struct CoverTitles {
    QStringList current;
    QStringList fresh;  // the new titles

    bool operator==(const CoverTitles&) const = default;
};

// The two title tables of the media type loaded last.
extern CoverTitles cover_titles;

// The titles of media type T in the catalogue text. Blank lines are skipped;
// a marker pair that is missing or in the wrong order gives no titles. When
// filter_languages is set, a current title is kept only when its cover
// language is shown; new titles are never filtered.
CoverTitles parse_cover_list(const QString& text, const QString& media_type, bool filter_languages);

enum class CoverListRead { ok, missing, unreadable };

// Reads the catalogue file of the program folder (its name found without
// regard to case) into titles; missing and unreadable leave titles empty.
CoverListRead read_cover_list(const QString& media_type, bool filter_languages, CoverTitles& titles);

// The rows a section lists: "Complete List" every current title, "0-9" the
// current titles starting with a digit, "New Covers" the new titles, any
// other section the current titles whose first character is letter (the
// section box's text), without regard to case.
QStringList cover_section(const CoverTitles& titles, const QString& segment, const QString& letter);

// Writes new_covers.txt in the program folder after a catalogue retrieval:
// for each media type in table order a line "[T]", then its new titles, one
// per line, every line ended by CR LF. False when it could not be written.
bool write_new_covers_file();

// The count label: "<current> Total <media> Covers     <listed>  Covers in Section".
QString cover_count_caption(const CoverTitles& titles, const QString& media_type, int listed);
