#pragma once
// Cover-language filters: the languages of Filtercovers.dat paired with an
// on/off flag each. The names come from the filter file at start; the flags
// are settings ("[Languages]" of the settings file), read and written by the
// settings code; the catalogue asks is_cover_language_shown for each title.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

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
// is tested in place, without making its text or a lower-case copy (a load
// tests up to 20000 titles against every language).
class CoverLanguageTest {
public:
    CoverLanguageTest();
    // title: bytes below 0x80 only; a "_" stands for a blank (the title of
    // a catalogue line before its "_" are turned into blanks).
    bool shown_ascii(QByteArrayView title) const;

private:
    struct Name {
        QByteArray lower;  // the name in lower case
        int row;           // its row in cover_filters
    };
    // The names of two bytes or more are looked for as a window of
    // m_window bytes (the shortest of them) slides along the title: the
    // window moves on by m_shift[pair] for the pair of bytes that ends it,
    // as far as it can go without passing a place where the first
    // m_window bytes of a name could end; where that is 0, the names whose
    // first m_window bytes end in that pair are compared in full. Pairs
    // are of bytes in lower case, as b0 * 128 + b1.
    qsizetype m_window = 0;
    std::vector<std::uint8_t> m_shift;
    // By pair, 1 + the index in m_lists of the names compared there (in
    // row order); 0 for none.
    std::vector<std::uint16_t> m_at_pair;
    QList<QList<Name>> m_lists;
    // The first row of the names of one byte, by that byte in lower case;
    // -1 for none.
    std::array<int, 128> m_single{};
    bool m_any_single = false;
    QList<bool> m_shown;  // each row's flag
    bool m_any_name = false;
    // A name beyond ASCII may fold onto ASCII letters (the Kelvin sign onto
    // "k"): then every title takes the way of its text.
    bool m_by_text = false;
};
