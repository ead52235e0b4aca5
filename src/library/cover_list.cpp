#include "library/cover_list.h"

#include "app/ascii_fold.h"
#include "app/cover_filters.h"
#include "app/find_file.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/settings.h"
#include "library/line_ends.h"
#include "library/media_types.h"
#include "library/unread_file.h"
#include "platform/atomic_file.h"
#include "platform/bounded_read.h"
#include "platform/codec1252.h"
#include "platform/folders.h"
#include "platform/safe_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <limits>

TitleTables title_tables;

namespace {

const QString k_catalogue_file = QStringLiteral("cover_list.dat");
const QString k_new_covers_file = QStringLiteral("new_covers.txt");

QString start_marker(const QString& media_type, SectionKind kind)
{
    return (kind == SectionKind::new_ ? QStringLiteral("[NEW") : QStringLiteral("[")) + media_type + u']';
}

QString end_marker(const QString& media_type, SectionKind kind)
{
    return (kind == SectionKind::new_ ? QStringLiteral("[/NEW") : QStringLiteral("[/")) + media_type + u']';
}

// A section is read from its decoded text, or straight from its bytes
// (Windows-1252): every byte decodes to one character, the ASCII bytes to
// themselves and no other byte to an ASCII character, so markers, line ends,
// suffixes and "_" stand at the same places in both, and two lines are equal
// in one exactly when they are in the other. The bytes need no decoded copy
// of the section, and a title read from them is kept as its bytes.
const char* const k_image_suffixes[] = {"-back.jpg", "-front.jpg", "-cd.jpg", "_full.jpg"};

// Whether an image suffix begins with c: only where one begins can taking
// the suffixes out change what stands first in a line.
bool begins_a_suffix(char c)
{
    return std::any_of(std::begin(k_image_suffixes), std::end(k_image_suffixes),
                       [c](const char* suffix) { return suffix[0] == c; });
}

// The title of one line (without its line end): the line end carried into
// it out, the image suffixes out wherever they stand (in this order), "_" to
// blank. Only the line's first character can be a CR or an LF: any later one
// would have ended the line.
QString title_of_line(const QString& text, qsizetype from, qsizetype length)
{
    if (length > 0 && is_line_end(text.at(from))) {
        ++from;
        --length;
    }
    QString title = text.mid(from, length);
    for (const char* suffix : k_image_suffixes)
        title.remove(QLatin1String(suffix), Qt::CaseSensitive);
    title.replace(u'_', u' ');
    return title;
}

// The title of the bytes of a line (without its line end) as
// title_of_line makes it, except that its "_" may still stand for blanks:
// for the usual line (no "." but in one image suffix that ends it) a view
// of the line itself, else the title made in scratch, blanks in place. A
// removal takes every occurrence found from left to right in the line as it
// stands before it, as QString::remove does: one that only the removal
// brings together stays.
QByteArrayView raw_title_of_line(QByteArrayView line, QByteArray& scratch)
{
    if (!line.isEmpty() && is_line_end(line.front()))
        line = line.sliced(1);
    // Every suffix ends in ".jpg": a line whose only "." is the one four
    // bytes before its end can hold at most the one suffix that ends it,
    // told by the bytes before its ".jpg".
    const char* const data = line.data();
    const qsizetype n = line.size();
    const void* dot = n > 0 ? std::memchr(data, '.', static_cast<std::size_t>(n)) : nullptr;
    if (!dot)
        return line;
    const qsizetype at = static_cast<const char*>(dot) - data;
    if (at == n - 4 && data[n - 3] == 'j' && data[n - 2] == 'p' && data[n - 1] == 'g') {
        const auto ends_in = [&](const char* stem, qsizetype length) {
            return at >= length && std::memcmp(data + at - length, stem, static_cast<std::size_t>(length)) == 0;
        };
        // The stems of k_image_suffixes.
        if (ends_in("-back", 5))
            return line.first(at - 5);
        if (ends_in("-front", 6))
            return line.first(at - 6);
        if (ends_in("-cd", 3))
            return line.first(at - 3);
        if (ends_in("_full", 5))
            return line.first(at - 5);
        return line;
    }
    scratch = line.toByteArray();
    for (const char* suffix : k_image_suffixes) {
        const QByteArrayView needle(suffix);
        qsizetype hit = QByteArrayView(scratch).indexOf(needle);
        if (hit < 0)
            continue;
        qsizetype to = hit;
        qsizetype from = hit;
        while (hit >= 0) {
            std::memmove(scratch.data() + to, scratch.constData() + from, static_cast<std::size_t>(hit - from));
            to += hit - from;
            from = hit + needle.size();
            hit = QByteArrayView(scratch).indexOf(needle, from);
        }
        std::memmove(scratch.data() + to, scratch.constData() + from, static_cast<std::size_t>(scratch.size() - from));
        scratch.truncate(to + scratch.size() - from);
    }
    std::replace(scratch.begin(), scratch.end(), '_', ' ');
    return scratch;
}

// title_of_line on the bytes of a line, into title.
void title_bytes_of_line(QByteArrayView line, QByteArray& title)
{
    const QByteArrayView raw = raw_title_of_line(line, title);
    if (raw.data() != title.constData())
        title = raw.toByteArray();
    std::replace(title.begin(), title.end(), '_', ' ');
}

// Whether two titles of raw_title_of_line are the same title: "_" and blank
// count as one.
bool same_raw_title(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char x = a[i];
        const char y = b[i];
        if (x != y && !((x == '_' || x == ' ') && (y == '_' || y == ' ')))
            return false;
    }
    return true;
}

// Removes every occurrence of form (which starts with "[") from text. Only
// a "[" can start one: the fast character search finds out whether there
// is any before the removal itself runs (a section has a few markers in
// hundreds of kilobytes of titles).
void remove_marker(QString& text, const QString& form)
{
    const QStringView view(text);
    for (qsizetype p = view.indexOf(u'['); p >= 0; p = view.indexOf(u'[', p + 1)) {
        if (view.mid(p).startsWith(form)) {
            text.remove(form, Qt::CaseSensitive);
            return;
        }
    }
}

// The first occurrence of marker (which starts with "[", a character no
// other folds to) at or after from, without regard to case; -1 when none.
qsizetype find_marker(QStringView text, const QString& marker, qsizetype from)
{
    for (qsizetype p = text.indexOf(u'[', from); p >= 0; p = text.indexOf(u'[', p + 1))
        if (text.mid(p, marker.size()).compare(marker, Qt::CaseInsensitive) == 0)
            return p;
    return -1;
}

// The section markers a section text loses: only when spelt as the
// upper-case media type gives them, these twelve forms in this order.
QStringList marker_forms(const QString& media_type)
{
    const QString upper = media_type.toUpper();
    QStringList forms;
    for (const SectionKind k : {SectionKind::current, SectionKind::new_}) {
        const QString open = start_marker(upper, k);
        const QString close = end_marker(upper, k);
        for (const QString& tail : {QStringLiteral("\n"), QStringLiteral("\r\n"), QString()})
            forms << open + tail << close + tail;
    }
    return forms;
}

// Takes the section markers out of a section text.
void strip_markers(const QString& media_type, QString& text)
{
    for (const QString& form : marker_forms(media_type))
        remove_marker(text, form);
}

// strip_markers for the bytes of a section, in place. Every form begins
// with "[": the places of the section's "[" (a few in a section's megabyte,
// found once) are all the places a form can stand, and a form is looked
// for only there. Only the bytes after an occurrence move, none for the
// start marker that leads the section (the text then starts after it).
void strip_markers(const QString& media_type, QByteArray& bytes)
{
    QList<qsizetype> brackets;  // the places of "[", in order
    for (qsizetype p = 0; p < bytes.size(); ++p) {
        const void* hit = std::memchr(bytes.constData() + p, '[', static_cast<std::size_t>(bytes.size() - p));
        if (!hit)
            break;
        p = static_cast<const char*>(hit) - bytes.constData();
        brackets << p;
    }
    for (const QString& name : marker_forms(media_type)) {
        if (brackets.isEmpty())
            return;
        const QByteArray form = name.toLatin1();
        const qsizetype length = form.size();
        // The occurrences found from left to right, each after the one
        // before, as QByteArray::replace finds them (a media type of the
        // settings file with "[" and "]" gives forms that can overlap).
        QList<qsizetype> hits;
        for (const qsizetype p : std::as_const(brackets))
            if ((hits.isEmpty() || p >= hits.back() + length) && QByteArrayView(bytes).sliced(p).startsWith(form))
                hits << p;
        if (hits.isEmpty())
            continue;
        // The places of the "[" that stay, where they stand afterwards.
        QList<qsizetype> kept;
        qsizetype before = 0;  // occurrences that began before the place looked at
        for (const qsizetype p : std::as_const(brackets)) {
            while (before < hits.size() && hits.at(before) <= p)
                ++before;
            if (before == 0 || p >= hits.at(before - 1) + length)
                kept << p - before * length;
        }
        brackets = std::move(kept);
        qsizetype shift = 0;
        if (hits.front() == 0) {
            bytes.remove(0, length);
            hits.removeFirst();
            shift = length;
        }
        if (hits.isEmpty())
            continue;
        char* const data = bytes.data();
        qsizetype to = hits.front() - shift;
        qsizetype from = to + length;
        for (qsizetype k = 1; k <= hits.size(); ++k) {
            const qsizetype next = k < hits.size() ? hits.at(k) - shift : bytes.size();
            std::memmove(data + to, data + from, static_cast<std::size_t>(next - from));
            to += next - from;
            from = next + length;
        }
        bytes.truncate(to);
    }
}

// The total length of the twelve marker forms strip_markers removes. Any
// prefix of a section, stripped, agrees with the whole section stripped up
// to this many characters before its own end: a form is removed from the
// prefix exactly where it is removed from the whole, except one cut by the
// prefix's end, and each of the twelve passes can blur at most its form's
// length more.
qsizetype marker_forms_length(const QString& media_type)
{
    qsizetype total = 0;
    for (const SectionKind k : {SectionKind::current, SectionKind::new_})
        for (const qsizetype tail : {1, 2, 0})
            total +=
                start_marker(media_type.toUpper(), k).size() + end_marker(media_type.toUpper(), k).size() + 2 * tail;
    return total;
}

// Appends the titles of a section text with its markers taken out to its
// table, as the header of parse_cover_section tells; the refused titles go
// to refused, in order. The index of the line end at which the table cap
// ended the reading, -1 when it read to the end: nothing after that line
// end was looked at.
qsizetype read_titles(const QString& text, SectionKind kind, TitleTables& tables, QStringList& refused)
{
    if (text.isEmpty())
        return -1;
    TitleColumn& table = kind == SectionKind::new_ ? tables.new_titles : tables.cover_titles;
    const bool filter = kind == SectionKind::current && settings.Filter_Languages;
    QString previous;
    const qsizetype n = text.size();
    qsizetype begin = 0;
    for (qsizetype i = 0; i < n;) {
        if (!is_line_end(text.at(i))) {
            ++i;
            continue;
        }
        QString title = title_of_line(text, begin, i - begin);
        // The character after the line end starts the next line untested.
        begin = i + 1;
        if (title != previous) {
            if (!filter || is_cover_language_shown(title)) {
                if (!is_safe_cover_name(title)) {
                    refused << title;
                } else {
                    if (table.size() >= k_max_catalogue_titles)
                        return i;
                    table.append(title);
                }
            }
            previous = std::move(title);
        }
        i += 2;
    }
    return -1;
}

// What a title's byte tells of it: that no cover name may hold it ("/",
// "\\", ":", "*", "?" or a byte that decodes to a control character), and
// that it lies beyond ASCII.
enum : std::uint8_t { k_unsafe_byte = 1, k_beyond_ascii = 2 };

const std::array<std::uint8_t, 256>& byte_kinds()
{
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const bool control = codec1252::decode(QByteArray(1, c)).front().category() == QChar::Other_Control;
            t[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(
                (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || control ? k_unsafe_byte : 0) |
                (b >= 0x80 ? k_beyond_ascii : 0));
        }
        return t;
    }();
    return table;
}

// The kinds of all bytes of a title, in one pass.
std::uint8_t kinds_of(QByteArrayView title)
{
    const std::array<std::uint8_t, 256>& kinds = byte_kinds();
    std::uint8_t all = 0;
    for (const char c : title)
        all |= kinds[static_cast<unsigned char>(c)];
    return all;
}

// is_safe_cover_name of a title given as its bytes, whose kinds are all.
bool is_safe_cover_bytes(QByteArrayView title, std::uint8_t all)
{
    return !title.isEmpty() && title.front() != '.' && (all & k_unsafe_byte) == 0;
}

// The text of a title of raw_title_of_line.
QString decode_raw_title(QByteArrayView raw)
{
    QByteArray title = raw.toByteArray();
    std::replace(title.begin(), title.end(), '_', ' ');
    return codec1252::decode(title);
}

// The next line end (CR or LF) of a text at or after a place: each of the
// two is looked for with the C library's search, and its place kept until
// the lines pass it.
class LineEndFinder {
public:
    explicit LineEndFinder(QByteArrayView text) : m_text(text) {}

    // The place of the first line end at or after from; -1 when none.
    qsizetype next(qsizetype from)
    {
        if (m_cr < from)
            m_cr = find('\r', from);
        if (m_lf < from)
            m_lf = find('\n', from);
        const qsizetype end = std::min(m_cr, m_lf);
        return end < m_text.size() ? end : -1;
    }

private:
    qsizetype find(char c, qsizetype from) const
    {
        if (from >= m_text.size())
            return m_text.size();
        const void* hit = std::memchr(m_text.data() + from, c, static_cast<std::size_t>(m_text.size() - from));
        return hit ? static_cast<const char*>(hit) - m_text.data() : m_text.size();
    }

    QByteArrayView m_text;
    qsizetype m_cr = -1;  // the next CR, the text's size when none
    qsizetype m_lf = -1;  // the next LF, likewise
};

// read_titles for the bytes of a section (Windows-1252): the titles are
// cleaned, compared, filtered and kept as bytes, most of them not even
// copied; only a title beyond ASCII that the language filter tests, and a
// refused one, is made as text.
qsizetype read_title_bytes(const QByteArray& text, SectionKind kind, TitleTables& tables, QStringList& refused)
{
    if (text.isEmpty())
        return -1;
    TitleColumn& table = kind == SectionKind::new_ ? tables.new_titles : tables.cover_titles;
    // Room for as many titles as the text can hold, up to the cap, taken at
    // once.
    if (table.isEmpty())
        table.reserve_lines(std::min<qsizetype>(k_max_catalogue_titles, text.size() / 8 + 1));
    const bool filter = kind == SectionKind::current && settings.Filter_Languages;
    std::optional<CoverLanguageTest> languages;
    if (filter)
        languages.emplace();
    // A title made in scratch stays there while it is the previous title:
    // the next one made goes to the other.
    QByteArray scratch[2];
    int next_scratch = 0;
    // The title before the first is the empty title: an empty first line is
    // skipped as a repeat.
    QByteArrayView previous;
    const char* const data = text.constData();
    LineEndFinder ends(text);
    qsizetype begin = 0;
    // The character after a line end starts the next line untested.
    for (qsizetype i = ends.next(0); i >= 0; i = ends.next(i + 2)) {
        const qsizetype line_begin = begin;
        begin = i + 1;
        QByteArray& made = scratch[next_scratch];
        const QByteArrayView title = raw_title_of_line(QByteArrayView(data + line_begin, i - line_begin), made);
        if (title.data() == made.constData())
            next_scratch ^= 1;
        // Also a repeat becomes the previous title: it is the same title, and
        // the title it repeats may be in the scratch written next.
        const bool repeat = same_raw_title(title, previous);
        previous = title;
        if (repeat)
            continue;
        const std::uint8_t all = kinds_of(title);
        const bool shown = !filter || ((all & k_beyond_ascii) == 0 ? languages->shown_ascii(title)
                                                                   : is_cover_language_shown(decode_raw_title(title)));
        if (!shown)
            continue;
        if (!is_safe_cover_bytes(title, all)) {
            refused << decode_raw_title(title);
            continue;
        }
        if (table.size() >= k_max_catalogue_titles)
            return i;
        table.append_line(text, line_begin, i - line_begin);
    }
    return -1;
}

enum class CatalogueRead { ok, missing, unreadable };

// Why the catalogue at path could not be read, for the user (into cause,
// when given).
CatalogueRead unreadable_catalogue(const QString& path, BoundedRead status, const QString& reason, QString* cause)
{
    if (cause)
        *cause = unread_file_cause(path, status, reason, file_caps::catalogue, QStringLiteral("a cover list"));
    return CatalogueRead::unreadable;
}

// The program folder's catalogue (its name found without regard to case),
// read whole under the catalogue cap. cause, when given, gets why a file
// that is there could not be read.
CatalogueRead read_catalogue(QString& text, QString* cause = nullptr)
{
    text.clear();
    const QString path = find_file_nocase(folders::app_path(), k_catalogue_file);
    if (path.isEmpty())
        return CatalogueRead::missing;
    const BoundedReadResult read = read_bounded_file(path, file_caps::catalogue);
    if (read.status == BoundedRead::missing)
        return CatalogueRead::missing;
    if (read.status != BoundedRead::ok)
        return unreadable_catalogue(path, read.status, read.reason, cause);
    text = codec1252::decode(read.bytes);
    return CatalogueRead::ok;
}

// The bytes of one section, cut as find_cover_section cuts its text from the
// decoded catalogue, but found on the raw bytes as they stream past, so that
// the start needs neither the whole file in memory nor its decoding. For a
// marker in ASCII the places are the same: every byte decodes to one
// character, and no character of the code page but an ASCII letter folds to
// an ASCII letter or sign. Of the section only its first keep bytes are
// kept; past them the cutter only looks for the end marker.
class SectionCutter {
public:
    SectionCutter(const QString& media_type, SectionKind kind, qsizetype keep)
        : m_start(start_marker(media_type, kind).toLatin1())
        , m_end(end_marker(media_type, kind).toLatin1())
        , m_keep(keep)
    {
    }

    void feed(QByteArrayView piece)
    {
        if (m_done)
            return;
        if (m_start_at >= 0)
            keep(piece);
        const qsizetype longest = std::max(m_start.size(), m_end.size());
        if (m_window.size() + piece.size() < 2 * longest) {
            m_window.append(piece);
            // A "[" this close to the end may begin a marker that the next
            // piece completes.
            const qsizetype limit = std::max<qsizetype>(0, m_window.size() - longest + 1);
            scan(m_window, m_window_at, limit, {});
            m_window.remove(0, limit);
            m_window_at += limit;
            return;
        }
        // The places carried from the last piece, completed by this one's
        // first bytes; then this piece's own places where they stand (the
        // file is not copied piece by piece); its last bytes are carried.
        const qsizetype carried = m_window.size();
        const qint64 piece_at = m_window_at + carried;
        m_window.append(piece.first(longest - 1));
        scan(m_window, m_window_at, carried, piece.sliced(longest - 1));
        scan(piece, piece_at, piece.size() - longest + 1, {});
        m_window = piece.last(longest - 1).toByteArray();
        m_window_at = piece_at + piece.size() - (longest - 1);
    }

    // At the end of the file: the places left.
    void finish() { scan(m_window, m_window_at, m_window.size(), {}); }

    // The section's bytes (its first keep bytes when it is longer), taken
    // over from the cutter; none when a marker is missing.
    std::optional<QByteArray> take_section()
    {
        if (!m_done)
            return std::nullopt;
        return std::move(m_bytes);
    }

    // Whether section() is the whole section.
    bool whole() const { return m_whole; }
    // Whether the end marker has been found.
    bool done() const { return m_done; }

private:
    // The section's bytes arrive in pieces of the read: the room grows by
    // doubling (a plain append reallocated, and copied, the whole section
    // for every piece of a section several megabytes long).
    void keep(QByteArrayView bytes)
    {
        const qsizetype room = m_keep - m_bytes.size();
        if (room <= 0)
            return;
        bytes = bytes.first(std::min(room, bytes.size()));
        const qsizetype needed = m_bytes.size() + bytes.size();
        if (needed > m_bytes.capacity())
            m_bytes.reserve(std::min(m_keep, std::max(needed, 2 * m_bytes.capacity())));
        m_bytes.append(bytes);
    }

    static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

    static bool marker_at(QByteArrayView bytes, qsizetype p, const QByteArray& marker)
    {
        if (p + marker.size() > bytes.size())
            return false;
        for (qsizetype i = 0; i < marker.size(); ++i)
            if (lower(bytes[p + i]) != lower(marker[i]))
                return false;
        return true;
    }

    // Looks for the markers at the places of bytes (which lie at offset at
    // in the file) before limit; after holds the bytes read after bytes.
    void scan(QByteArrayView bytes, qint64 at, qsizetype limit, QByteArrayView after)
    {
        if (m_done || limit <= 0)
            return;
        const char* data = bytes.data();
        for (qsizetype p = 0; p < limit; ++p) {
            const void* hit = std::memchr(data + p, '[', static_cast<std::size_t>(limit - p));
            if (!hit)
                break;
            p = static_cast<const char*>(hit) - data;
            if (m_start_at < 0) {
                if (marker_at(bytes, p, m_start)) {
                    m_start_at = at + p;
                    keep(bytes.sliced(p));
                    keep(after);
                }
            } else if (marker_at(bytes, p, m_end)) {
                const qint64 length = at + p - m_start_at;
                m_whole = length <= m_bytes.size();
                if (m_whole)
                    m_bytes.truncate(length);
                m_done = true;
                return;
            }
        }
    }

    QByteArray m_start;
    QByteArray m_end;
    qsizetype m_keep;
    QByteArray m_window;     // the bytes from the first place not yet looked at
    qint64 m_window_at = 0;  // the window's offset in the file
    qint64 m_start_at = -1;  // the start marker's offset, once found
    bool m_done = false;     // the end marker found: m_bytes is the section
    bool m_whole = false;    // the section ended within the kept bytes
    QByteArray m_bytes;      // from the start marker on, at most m_keep bytes
};

bool is_ascii_text(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The bytes of one section: the whole section, or its first bytes.
struct SectionBytes {
    QByteArray bytes;
    bool whole = true;
};

// The bytes of both sections of media_type in the program folder's
// catalogue (none for a section whose start or end marker is missing), of
// each at most its first keep bytes. cause as for read_catalogue.
CatalogueRead read_sections(const QString& media_type, std::optional<SectionBytes>& current,
                            std::optional<SectionBytes>& fresh, qsizetype keep, QString* cause)
{
    current.reset();
    fresh.reset();
    if (!is_ascii_text(media_type)) {
        // A marker beyond ASCII can match letters that fold to its own:
        // found in the decoded text, as it always was.
        QString text;
        const CatalogueRead read = read_catalogue(text, cause);
        if (read == CatalogueRead::ok) {
            if (const std::optional<QString> s = find_cover_section(text, media_type, SectionKind::current))
                current = SectionBytes{codec1252::encode(*s)};
            if (const std::optional<QString> s = find_cover_section(text, media_type, SectionKind::new_))
                fresh = SectionBytes{codec1252::encode(*s)};
        }
        return read;
    }
    const QString path = find_file_nocase(folders::app_path(), k_catalogue_file);
    if (path.isEmpty())
        return CatalogueRead::missing;
    SectionCutter current_cut(media_type, SectionKind::current, keep);
    SectionCutter fresh_cut(media_type, SectionKind::new_, keep);
    // Both sections found, the rest of the file is not needed.
    QString reason;
    const BoundedRead read = read_bounded_pieces_while(
        path, file_caps::catalogue,
        [&](QByteArrayView piece) {
        current_cut.feed(piece);
        fresh_cut.feed(piece);
        return !(current_cut.done() && fresh_cut.done());
        },
        &reason);
    if (read == BoundedRead::missing)
        return CatalogueRead::missing;
    if (read != BoundedRead::ok)
        return unreadable_catalogue(path, read, reason, cause);
    current_cut.finish();
    fresh_cut.finish();
    if (std::optional<QByteArray> s = current_cut.take_section())
        current = SectionBytes{std::move(*s), current_cut.whole()};
    if (std::optional<QByteArray> s = fresh_cut.take_section())
        fresh = SectionBytes{std::move(*s), fresh_cut.whole()};
    return CatalogueRead::ok;
}

// parse_cover_section for the bytes of a section (taken over, the markers
// are taken out in place), decoding only its titles. False (tables
// unchanged) when the bytes are only the section's first ones and the
// titles read from them are not certain.
bool parse_section_bytes(const QString& media_type, SectionBytes section, SectionKind kind, TitleTables& tables)
{
    if (!is_ascii_text(media_type)) {
        // Its markers are no bytes of their own: read in the decoded text.
        parse_cover_section(media_type, codec1252::decode(section.bytes), kind, tables);
        return true;
    }
    QByteArray& bytes = section.bytes;
    strip_markers(media_type, bytes);
    TitleTables part = tables;
    QStringList refused;
    const qsizetype stopped = read_title_bytes(bytes, kind, part, refused);
    // First bytes are taken only when the cap ended the reading well inside
    // what the whole section's text certainly shares with theirs.
    if (!section.whole && (stopped < 0 || stopped >= bytes.size() - marker_forms_length(media_type)))
        return false;
    tables = std::move(part);
    for (const QString& title : refused)
        add_log(QStringLiteral("Catalogue title refused: ") + title, 2);
    return true;
}

// The lower-case first character of a title ("" for an empty title).
// The lower-case first character of a title.
QString first_lower(QChar c)
{
    if (c.unicode() < 0x80)
        return QString(QChar(c.unicode() >= 'A' && c.unicode() <= 'Z' ? c.unicode() + 32 : c.unicode()));
    return QString(c).toLower();
}

// The rows of a section: all titles of a table, or those at the rows given.
class SectionRows : public TitleRows {
public:
    explicit SectionRows(TitleColumn titles) : m_titles(std::move(titles)), m_all(true) {}
    SectionRows(TitleColumn titles, QList<int> rows) : m_titles(std::move(titles)), m_rows(std::move(rows)) {}

    int count() const override { return static_cast<int>(m_all ? m_titles.size() : m_rows.size()); }
    QString at(int row) const override { return m_titles.at(m_all ? row : m_rows.at(row)); }

private:
    TitleColumn m_titles;
    QList<int> m_rows;
    bool m_all = false;
};

}  // namespace

std::optional<QString> find_cover_section(const QString& catalogue, const QString& media_type, SectionKind kind)
{
    const qsizetype start = find_marker(catalogue, start_marker(media_type, kind), 0);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = find_marker(catalogue, end_marker(media_type, kind), start);
    if (end < 0)
        return std::nullopt;
    return catalogue.mid(start, end - start);
}

bool catalogue_reads_whole(const QString& catalogue)
{
    for (const QString& type : media_type_names())
        for (const SectionKind kind : {SectionKind::current, SectionKind::new_})
            if (!find_cover_section(catalogue, type, kind))
                return false;
    return true;
}

bool catalogue_bytes_read_whole(const QByteArray& bytes)
{
    return catalogue_reads_whole(codec1252::decode(bytes));
}

bool catalogue_file_reads_whole()
{
    QString text;
    return read_catalogue(text) == CatalogueRead::ok && catalogue_reads_whole(text);
}

void parse_cover_section(const QString& media_type, QString text, SectionKind kind, TitleTables& tables)
{
    strip_markers(media_type, text);
    QStringList refused;
    read_titles(text, kind, tables, refused);
    for (const QString& title : refused)
        add_log(QStringLiteral("Catalogue title refused: ") + title, 2);
}

bool load_cover_list(const QString& media_type, bool* missing_logged)
{
    main_host().clear_cover_titles();
    title_tables = {};
    std::optional<SectionBytes> current;
    std::optional<SectionBytes> fresh;
    qsizetype keep = k_catalogue_first_part_bytes;
    QString cause;
    CatalogueRead read = read_sections(media_type, current, fresh, keep, &cause);
    if (read == CatalogueRead::missing && !(missing_logged && *missing_logged)) {
        add_log(get_text(QStringLiteral("21036")), 1);
        if (missing_logged)
            *missing_logged = true;
    }
    // The file is read once for both sections: it changes only by a
    // retrieval, which replaces it whole. Where the titles go on past the
    // bytes kept (long lines, a language filter that keeps most titles out)
    // it is read again, keeping more.
    bool ok = read == CatalogueRead::ok && current;
    while (ok && (!parse_section_bytes(media_type, std::move(*current), SectionKind::current, title_tables) ||
                  (fresh && !parse_section_bytes(media_type, std::move(*fresh), SectionKind::new_, title_tables)))) {
        title_tables = {};
        keep = keep > std::numeric_limits<qsizetype>::max() / 4 ? std::numeric_limits<qsizetype>::max() : 4 * keep;
        read = read_sections(media_type, current, fresh, keep, &cause);
        ok = read == CatalogueRead::ok && current;
    }
    // The current titles are the catalogue: a type without new covers (or
    // with a damaged new-covers section) still lists them.
    if (ok && !fresh)
        add_log(QStringLiteral("The catalogue has no new covers of ") + media_type, 2);
    if (!ok) {
        // A file that is not there has been said so (21036): it is not also
        // a file that could not be read.
        if (read == CatalogueRead::missing) {
            main_host().set_status_text(get_text(QStringLiteral("21036")));
            return false;
        }
        // The cause is the user's to read where he reads the failure, not
        // only on the standard error.
        QString failed = get_text(QStringLiteral("21037"));
        if (read == CatalogueRead::unreadable && !cause.isEmpty()) {
            if (failed.endsWith(QLatin1Char('.')))
                failed.chop(1);
            failed += QStringLiteral(": ") + cause + QLatin1Char('.');
        }
        add_log(failed, 1);
        main_host().set_status_text(failed);
        return false;
    }
    show_cover_section(media_type);
    return true;
}

void show_cover_section(const QString& media_type)
{
    try {
        main_host().clear_cover_titles();
        std::shared_ptr<const TitleRows> rows =
            cover_section_rows(title_tables, settings.Cover_Segment, main_host().cover_section_letter());
        const QString caption = cover_count_caption(title_tables, media_type, rows->count());
        main_host().show_cover_rows(std::move(rows), caption);
    } catch (const std::exception&) {
        add_log(get_text(QStringLiteral("21041")), 1);
    }
}

QStringList cover_section(const TitleTables& tables, const QString& segment, const QString& letter)
{
    if (segment == QLatin1String("Complete List"))
        return tables.cover_titles;
    if (segment == QLatin1String("New Covers"))
        return tables.new_titles;
    return cover_section_rows(tables, segment, letter)->all();
}

std::shared_ptr<const TitleRows> cover_section_rows(const TitleTables& tables, const QString& segment,
                                                    const QString& letter)
{
    if (segment == QLatin1String("Complete List"))
        return std::make_shared<SectionRows>(tables.cover_titles);
    if (segment == QLatin1String("New Covers"))
        return std::make_shared<SectionRows>(tables.new_titles);
    const TitleColumn& titles = tables.cover_titles;
    QList<int> rows;
    if (segment == QLatin1String("0-9")) {
        for (int i = 0; i < titles.size(); ++i)
            if (const std::optional<QChar> c = titles.front_at(i); c && *c >= u'0' && *c <= u'9')
                rows << i;
        return std::make_shared<SectionRows>(titles, std::move(rows));
    }
    const QString wanted = letter.toLower();
    // A letter of plain ASCII is compared with a title's ASCII first
    // character as it stands: only its two cases lower to it.
    const bool ascii_letter = wanted.size() == 1 && wanted.front().unicode() < 0x80;
    for (int i = 0; i < titles.size(); ++i) {
        const std::optional<QChar> c = titles.front_at(i);
        if (!c)
            continue;
        const char16_t u = c->unicode();
        if (ascii_letter && u < 0x80 ? ascii_lower(u) == wanted.front().unicode() : first_lower(*c) == wanted)
            rows << i;
    }
    return std::make_shared<SectionRows>(titles, std::move(rows));
}

// ---- TitleColumn ----

TitleColumn& TitleColumn::operator=(QStringList titles)
{
    *this = TitleColumn(std::move(titles));
    return *this;
}

namespace {

// The title of line i of a column's section, as bytes; scratch holds them.
QByteArrayView line_title(const QByteArray& section, qsizetype begin, qsizetype length, QByteArray& scratch)
{
    title_bytes_of_line(QByteArrayView(section.constData() + begin, length), scratch);
    return scratch;
}

}  // namespace

QString TitleColumn::at(qsizetype i) const
{
    if (m_lines.isEmpty())
        return m_list.at(i);
    if (m_is_made)
        return m_made.at(i);
    QByteArray title;
    const Line& line = m_lines.at(i);
    return codec1252::decode(line_title(m_section, line.begin, line.length, title).toByteArray());
}

std::optional<QChar> TitleColumn::front_at(qsizetype i) const
{
    if (m_lines.isEmpty()) {
        const QString& t = m_list.at(i);
        return t.isEmpty() ? std::nullopt : std::optional<QChar>(t.front());
    }
    const Line& line = m_lines.at(i);
    // The line's first byte is its title's first unless a suffix begins
    // there or it is "_" (a blank in the title): then the title is made.
    QByteArrayView bytes(m_section.constData() + line.begin, line.length);
    if (!bytes.isEmpty() && is_line_end(bytes.front()))
        bytes = bytes.sliced(1);
    static QByteArray scratch;
    const QByteArrayView title = !bytes.isEmpty() && !begins_a_suffix(bytes.front()) && bytes.front() != '_'
                                     ? bytes
                                     : line_title(m_section, line.begin, line.length, scratch);
    if (title.isEmpty())
        return std::nullopt;
    const auto b = static_cast<unsigned char>(title.front());
    // Only the bytes 0x80 to 0x9F decode to other than their own number.
    if (b < 0x80 || b > 0x9F)
        return QChar(b);
    return codec1252::decode(QByteArray(1, static_cast<char>(b))).front();
}

const QStringList& TitleColumn::list() const
{
    if (m_lines.isEmpty())
        return m_list;
    if (!m_is_made) {
        m_made.clear();
        m_made.reserve(m_lines.size());
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            m_made << at(i);
        m_is_made = true;
    }
    return m_made;
}

void TitleColumn::append(const QString& title)
{
    if (!m_lines.isEmpty())
        *this = TitleColumn(list());
    m_list.append(title);
}

void TitleColumn::append_line(const QByteArray& section, qsizetype begin, qsizetype length)
{
    if (m_lines.isEmpty() && m_list.isEmpty())
        m_section = section;
    // Lines of another text join the titles as texts.
    if (!m_list.isEmpty() || m_section.constData() != section.constData()) {
        QByteArray title;
        append(codec1252::decode(line_title(section, begin, length, title).toByteArray()));
        return;
    }
    m_lines.append(Line{static_cast<qint32>(begin), static_cast<qint32>(length)});
    if (m_is_made) {
        m_made.clear();
        m_is_made = false;
    }
}

void TitleColumn::reserve_lines(qsizetype titles)
{
    m_lines.reserve(titles);
}

QString cover_count_caption(const TitleTables& tables, const QString& media_type, int listed)
{
    return QString::number(tables.cover_count()) + " Total " + media_type + " Covers     " + QString::number(listed) +
           "  Covers in Section";
}

QStringList find_titles(const QStringList& titles, const QString& text, bool exact)
{
    // Plain ASCII on both sides (most titles) is compared without making a
    // lower-case copy: no other character lowers to an ASCII one then.
    const QString wanted = text.toLower();
    const bool wanted_ascii = is_ascii(wanted);
    QStringList out;
    for (const QString& t : titles) {
        bool match = false;
        if (wanted_ascii && is_ascii(t))
            match = exact ? t.size() == wanted.size() && ascii_lower_starts_with(t, 0, wanted)
                          : ascii_lower_contains(t, wanted);
        else if (exact)
            match = t.toLower() == wanted;
        else
            match = t.toLower().contains(wanted);
        if (match)
            out << t;
    }
    return out;
}

QString new_covers_text(const QString& catalogue)
{
    QString out;
    for (const MediaType& m : media_types()) {
        out += QStringLiteral("[") + m.name + QStringLiteral("]\r\n");
        TitleTables scratch;
        if (const std::optional<QString> section = find_cover_section(catalogue, m.name, SectionKind::new_))
            parse_cover_section(m.name, *section, SectionKind::new_, scratch);
        for (const QString& title : scratch.new_titles.list())
            out += title + QStringLiteral("\r\n");
    }
    return out;
}

bool write_new_covers_file()
{
    QString catalogue;
    read_catalogue(catalogue);
    return write_file_atomically(folders::app_path() + u'/' + k_new_covers_file,
                                 codec1252::encode(new_covers_text(catalogue)));
}
