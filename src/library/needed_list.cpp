#include "library/needed_list.h"

#include "app/value_convert.h"
#include "library/line_ends.h"

#include <QLocale>

#include <cstdint>

// Choices made here:
//  - a "blank" is the space character; tabs belong to the field;
//  - a line end is CR LF, a lone LF or a lone CR;
//  - before the first field of a record, empty lines are skipped too, so a
//    file ending in blank lines (or with blank lines between its rows) reads
//    to its end; inside a record a line end ends a field like a comma;
//  - after the closing double quote of a quoted field, anything up to the
//    next comma or line end is dropped; a quote left open fails the record;
//  - an id is read in the C locale (a file is the same on every machine):
//    "2.7" is 2.7 wherever it is read; an empty id is no number.

namespace {

const QString k_crlf = QStringLiteral("\r\n");
const QString k_true = QStringLiteral("True");
const QString k_false = QStringLiteral("False");

// The reader's cursor over a file's text.
class FieldReader {
public:
    explicit FieldReader(const QString& text) : m_text(text) {}

    // Skips blanks and line ends before a record; false at the end of the
    // text (the pass is over).
    bool next_record()
    {
        while (m_pos < m_text.size() && (m_text.at(m_pos) == u' ' || is_line_end(m_text.at(m_pos))))
            ++m_pos;
        m_after_comma = false;
        return m_pos < m_text.size();
    }

    // One field into out; false when the text ends where a field should be
    // (after a line end, not after a comma) or inside an open quote.
    bool field(QString& out)
    {
        while (m_pos < m_text.size() && m_text.at(m_pos) == u' ')
            ++m_pos;
        if (m_pos >= m_text.size()) {
            if (!m_after_comma)
                return false;
            out.clear();
            m_after_comma = false;
            return true;
        }
        if (m_text.at(m_pos) == u'"') {
            const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
            if (close < 0)
                return false;
            out = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            skip_to_delimiter();
        } else {
            const qsizetype start = m_pos;
            skip_to_delimiter();
            out = m_text.mid(start, m_pos - start);
        }
        take_delimiter();
        return true;
    }

private:
    void skip_to_delimiter()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && !is_line_end(m_text.at(m_pos)))
            ++m_pos;
    }

    void take_delimiter()
    {
        m_after_comma = false;
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text.at(m_pos);
        ++m_pos;
        if (c == u',')
            m_after_comma = true;
        else if (c == u'\r' && m_pos < m_text.size() && m_text.at(m_pos) == u'\n')
            ++m_pos;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    bool m_after_comma = false;
};

// The id as the row keeps it: a 16-bit whole number in decimal.
bool read_id(const QString& field, QString& id)
{
    std::int16_t n = 0;
    if (!convert::to_int16(field, n, QLocale::c()))
        return false;
    id = QString::number(n);
    return true;
}

enum class PassEnd { completed, failed, full };

// One pass over the text; fields is 3 (id, title, printed) or 2 (id,
// title). Rows read are appended to rows even when the pass fails later.
PassEnd read_pass(const QString& text, int fields, QList<WantedRow>& rows)
{
    FieldReader reader(text);
    bool skipping = false;  // a printed field was neither "True" nor "False"
    while (reader.next_record()) {
        QString id_field;
        QString title;
        QString printed;
        if (!reader.field(id_field))
            return PassEnd::failed;
        QString id;
        if (!read_id(id_field, id))
            return PassEnd::failed;
        if (!reader.field(title))
            return PassEnd::failed;
        if (fields == 3) {
            if (!reader.field(printed))
                return PassEnd::failed;
            if (printed != k_true && printed != k_false)
                skipping = true;
        }
        if (skipping || title.isEmpty())
            continue;
        if (rows.size() >= k_wanted_rows_max)
            return PassEnd::full;
        rows.append({id, title, fields == 3 && printed == k_true ? k_true : k_false});
    }
    return PassEnd::completed;
}

// The title needs double quotes to read back whole.
bool needs_quotes(const QString& title)
{
    return title.contains(u',') || title.contains(u'\r') || title.contains(u'\n') || title.startsWith(u' ') ||
           title.startsWith(u'"');
}

}  // namespace

QString needed_list_text(const QList<WantedRow>& rows)
{
    QString text;
    for (const WantedRow& row : rows) {
        const QString title = needs_quotes(row.title) ? u'"' + row.title + u'"' : row.title;
        text += row.id + u',' + title + u',' + row.printed + k_crlf;
    }
    return text;
}

bool needed_title_writable(const QString& title)
{
    return !(needs_quotes(title) && title.contains(u'"'));
}

NeededListRead read_needed_list_text(const QString& text)
{
    NeededListRead read;
    const PassEnd first = read_pass(text, 3, read.rows);
    if (first == PassEnd::completed) {
        read.completed = true;
        return read;
    }
    if (!read.rows.isEmpty()) {
        read.rest_unread = true;
        return read;
    }
    // The older form: id and title only.
    read.completed = read_pass(text, 2, read.rows) == PassEnd::completed;
    return read;
}

bool needed_id_readable(const QString& id)
{
    // The id as the file carries it, read back by the file's own reader.
    const NeededListRead back = read_needed_list_text(needed_list_text({{id, QStringLiteral("x"), k_false}}));
    if (!back.completed || back.rows.size() != 1 || back.rows[0].title != QStringLiteral("x"))
        return false;
    return back.rows[0].id.toInt() >= 1;
}

QString pad4(const QString& text)
{
    QString s = text;
    s.remove(u' ');
    if (s.isEmpty() || s.size() > 4)
        return {};
    return QString(4 - s.size(), u'0') + s;
}

QString needed_print_text(const QList<WantedRow>& rows, bool printed)
{
    QString text = k_crlf + k_crlf;
    text += QStringLiteral("Count |  ID NUMBER  |    TITLE ") + k_crlf;
    text += QString(57, u'_') + k_crlf + k_crlf;
    const QString& wanted = printed ? k_true : k_false;
    int line = 0;
    for (const WantedRow& row : rows) {
        if (row.printed != wanted)
            continue;
        ++line;
        text += pad4(QString::number(line)) + QStringLiteral("   |       ") + pad4(row.id) +
                QStringLiteral("        |      ") + row.title + k_crlf;
    }
    return text;
}

QList<int> mark_printed_rows(QList<WantedRow>& rows, const QStringList& printed_titles)
{
    QList<int> marked;
    for (const QString& printed : printed_titles) {
        const QString wanted = printed.toLower();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].printed != k_true && rows[i].title.toLower() == wanted) {
                rows[i].printed = k_true;
                marked.append(int(i));
                break;
            }
        }
    }
    return marked;
}

QStringList remove_printed_rows(QList<WantedRow>& rows)
{
    QStringList removed;
    for (qsizetype i = 0; i < rows.size();) {
        if (rows[i].printed == k_true) {
            removed.append(rows[i].title);
            rows.removeAt(i);
        } else {
            ++i;
        }
    }
    return removed;
}

QStringList find_needed_matches(const QList<WantedRow>& rows, const QStringList& catalogue, bool exact,
                                const std::function<void()>& after_row)
{
    // The catalogue is lower-cased once; the result is the same as doing it
    // at each comparison.
    QStringList lowered;
    lowered.reserve(catalogue.size());
    for (const QString& t : catalogue)
        lowered.append(t.toLower());

    QStringList matches;
    for (const WantedRow& row : rows) {
        if (row.printed != k_true) {
            const QString wanted = row.title.toLower();
            for (qsizetype i = 0; i < lowered.size(); ++i) {
                const bool hit = exact ? lowered[i] == wanted : lowered[i].contains(wanted);
                if (hit)
                    matches.append(catalogue[i]);
            }
        }
        if (after_row)
            after_row();
    }
    return matches;
}
