#pragma once
// Cover-language filters: the languages of Filtercovers.dat paired with an
// on/off flag each. The names come from the filter file at start; the flags
// are settings ("[Languages]" of the settings file), read and written by the
// settings code; the catalogue asks is_cover_language_shown for each title.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

inline constexpr int max_cover_filters = 31;

struct CoverFilterRow {
    QString name;  // language name as cover titles spell it
    QString flag;  // "True" lists titles of the language, "False" hides them
};

// The table, at most max_cover_filters rows, in file order. The index of the
// last row (cover_filter_last) is cover_filters.size() - 1.
extern QList<CoverFilterRow> cover_filters;

inline int cover_filter_last()
{
    return static_cast<int>(cover_filters.size()) - 1;
}

// Fills the names from the shared folder's Filtercovers.dat (flags untouched)
// and records the file in the registry; a missing file hands over to the
// updater and ends the program.
void load_cover_filters();

// Makes sure at least one language is on (turns "English" on when none is,
// and says so). from_defaults: the flags are the defaults of a start without
// a settings file, every one "False"; turning "English" on is then simply
// what a new user starts with, and no message is shown.
void check_cover_filters(bool from_defaults = false);

// True when a catalogue title may be listed.
bool is_cover_language_shown(const QString& title);

// is_cover_language_shown for every title of a catalogue load, made once
// for the filters as they are: a title of plain ASCII, given as its bytes,
// is tested without making its text (a load tests up to 20000 titles
// against every language).
class CoverLanguageTest {
public:
    CoverLanguageTest();
    // title: bytes below 0x80 only.
    bool shown_ascii(QByteArrayView title) const;

private:
    struct Name {
        QByteArray lower;  // the name in lower case
        int row;           // its row in cover_filters
    };
    // The names by their first byte in lower case, in row order.
    QList<Name> m_by_first[128];
    QList<bool> m_shown;  // each row's flag
    bool m_any_name = false;
    // A name beyond ASCII may fold onto ASCII letters (the Kelvin sign onto
    // "k"): then every title takes the way of its text.
    bool m_by_text = false;
};
