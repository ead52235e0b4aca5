#include "library/cover_list.h"

#include "app/cover_filters.h"
#include "app/find_file.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/settings.h"
#include "library/media_types.h"
#include "platform/atomic_file.h"
#include "platform/bounded_read.h"
#include "platform/codec1252.h"
#include "platform/folders.h"

#include <exception>

TitleTables title_tables;

namespace {

const QString k_catalogue_file = QStringLiteral("cover_list.dat");
const QString k_new_covers_file = QStringLiteral("new_covers.txt");

// moves to platform/safe_names
// A name that may become part of a file name in a covers folder: not empty,
// no folder separators, no drive or wildcard signs, no control characters,
// no leading "." (hidden files, "." and ".."), no ".." component. "x..y" is
// a name like any other.
bool is_safe_cover_name(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == '/' || u == '\\' || u == ':' || u == '*' || u == '?')
            return false;
    }
    for (const QString& part : name.split(u'/'))
        for (const QString& piece : part.split(u'\\'))
            if (piece == QLatin1String(".."))
                return false;
    return true;
}

QString start_marker(const QString& media_type, SectionKind kind)
{
    return (kind == SectionKind::new_ ? QStringLiteral("[NEW") : QStringLiteral("[")) + media_type + u']';
}

QString end_marker(const QString& media_type, SectionKind kind)
{
    return (kind == SectionKind::new_ ? QStringLiteral("[/NEW") : QStringLiteral("[/")) + media_type + u']';
}

// The title of one line: line ends out, the image suffixes out wherever
// they stand (in this order), "_" to blank.
QString title_of_line(QString line)
{
    line.remove(u'\r');
    line.remove(u'\n');
    for (const char* suffix : {"-back.jpg", "-front.jpg", "-cd.jpg", "_full.jpg"})
        line.remove(QLatin1String(suffix), Qt::CaseSensitive);
    line.replace(u'_', u' ');
    return line;
}

enum class CatalogueRead { ok, missing, unreadable };

// The program folder's catalogue (its name found without regard to case),
// read whole under the catalogue cap.
CatalogueRead read_catalogue(QString& text)
{
    text.clear();
    const QString path = find_file_nocase(folders::app_path(), k_catalogue_file);
    if (path.isEmpty())
        return CatalogueRead::missing;
    const BoundedReadResult read = read_bounded_file(path, file_caps::catalogue);
    if (read.status == BoundedRead::missing)
        return CatalogueRead::missing;
    if (read.status != BoundedRead::ok)
        return CatalogueRead::unreadable;
    text = codec1252::decode(read.bytes);
    return CatalogueRead::ok;
}

// The lower-case first character of a title ("" for an empty title).
QString first_lower(const QString& title)
{
    if (title.isEmpty())
        return {};
    const QChar c = title.front();
    if (c.unicode() < 0x80)
        return QString(QChar(c.unicode() >= 'A' && c.unicode() <= 'Z' ? c.unicode() + 32 : c.unicode()));
    return QString(c).toLower();
}

}  // namespace

std::optional<QString> find_cover_section(const QString& catalogue, const QString& media_type, SectionKind kind)
{
    const qsizetype start = catalogue.indexOf(start_marker(media_type, kind), 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = catalogue.indexOf(end_marker(media_type, kind), start, Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    return catalogue.mid(start, end - start);
}

void parse_cover_section(const QString& media_type, QString text, SectionKind kind, TitleTables& tables)
{
    // The markers go only when spelt as the upper-case media type gives
    // them; the twelve forms in this order.
    const QString upper = media_type.toUpper();
    for (const SectionKind k : {SectionKind::current, SectionKind::new_}) {
        const QString open = start_marker(upper, k);
        const QString close = end_marker(upper, k);
        for (const QString& tail : {QStringLiteral("\n"), QStringLiteral("\r\n"), QString()}) {
            text.remove(open + tail, Qt::CaseSensitive);
            text.remove(close + tail, Qt::CaseSensitive);
        }
    }
    if (text.isEmpty())
        return;

    QStringList& table = kind == SectionKind::new_ ? tables.new_titles : tables.cover_titles;
    const bool filter = kind == SectionKind::current && settings.Filter_Languages;
    QString previous;
    const qsizetype n = text.size();
    qsizetype begin = 0;
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        QString title = title_of_line(text.mid(begin, i - begin));
        // The character after the line end starts the next line untested.
        begin = i + 1;
        i += 2;
        if (title == previous)
            continue;
        if (!filter || is_cover_language_shown(title)) {
            if (!is_safe_cover_name(title)) {
                add_log(QStringLiteral("Catalogue title refused: ") + title, 2);
            } else {
                if (table.size() >= k_max_catalogue_titles)
                    return;
                table << title;
            }
        }
        previous = std::move(title);
    }
}

bool load_cover_list(const QString& media_type, bool* missing_logged)
{
    main_host().clear_cover_titles();
    title_tables = {};
    QString catalogue;
    const CatalogueRead read = read_catalogue(catalogue);
    if (read == CatalogueRead::missing && !(missing_logged && *missing_logged)) {
        add_log(get_text(QStringLiteral("21036")), 1);
        if (missing_logged)
            *missing_logged = true;
    }
    // The file is read once for both sections: it changes only by a
    // retrieval, which replaces it whole.
    bool ok = read == CatalogueRead::ok;
    for (const SectionKind kind : {SectionKind::current, SectionKind::new_}) {
        if (!ok)
            break;
        const std::optional<QString> section = find_cover_section(catalogue, media_type, kind);
        if (section)
            parse_cover_section(media_type, *section, kind, title_tables);
        else
            ok = false;
    }
    if (!ok) {
        const QString failed = get_text(QStringLiteral("21037"));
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
        const QStringList rows =
            cover_section(title_tables, settings.Cover_Segment, main_host().cover_section_letter());
        main_host().show_cover_titles(rows,
                                      cover_count_caption(title_tables, media_type, static_cast<int>(rows.size())));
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
    QStringList out;
    if (segment == QLatin1String("0-9")) {
        for (const QString& t : tables.cover_titles)
            if (!t.isEmpty() && t.front() >= u'0' && t.front() <= u'9')
                out << t;
        return out;
    }
    const QString wanted = letter.toLower();
    for (const QString& t : tables.cover_titles)
        if (!t.isEmpty() && first_lower(t) == wanted)
            out << t;
    return out;
}

QString cover_count_caption(const TitleTables& tables, const QString& media_type, int listed)
{
    return QString::number(tables.cover_count()) + " Total " + media_type + " Covers     " + QString::number(listed) +
           "  Covers in Section";
}

QStringList find_titles(const QStringList& titles, const QString& text, bool exact)
{
    const QString wanted = text.toLower();
    QStringList out;
    for (const QString& t : titles) {
        const QString lower = t.toLower();
        if (exact ? lower == wanted : lower.contains(wanted))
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
        for (const QString& title : scratch.new_titles)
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
