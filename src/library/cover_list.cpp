#include "library/cover_list.h"

#include "app/cover_filters.h"
#include "app/find_file.h"
#include "platform/bounded_read.h"
#include "platform/codec1252.h"
#include "platform/folders.h"

#include <QFile>

CoverTitles cover_titles;

namespace {

QStringList titles_between(const QString& text, const QString& open, const QString& close)
{
    const qsizetype start = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(close, from, Qt::CaseInsensitive);
    if (end < 0)
        return {};
    QStringList out;
    for (QString line : text.mid(from, end - from).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            out << line;
    }
    return out;
}

}  // namespace

CoverTitles parse_cover_list(const QString& text, const QString& media_type, bool filter_languages)
{
    CoverTitles t;
    if (media_type.isEmpty())
        return t;
    for (const QString& title : titles_between(text, "[" + media_type + "]", "[/" + media_type + "]"))
        if (!filter_languages || is_cover_language_shown(title))
            t.current << title;
    t.fresh = titles_between(text, "[NEW" + media_type + "]", "[/NEW" + media_type + "]");
    return t;
}

CoverListRead read_cover_list(const QString& media_type, bool filter_languages, CoverTitles& titles)
{
    titles = {};
    const QString path = find_file_nocase(folders::app_path(), QStringLiteral("cover_list.dat"));
    if (path.isEmpty())
        return CoverListRead::missing;
    const BoundedReadResult read = read_bounded_file(path, file_caps::catalogue);
    if (read.status != BoundedRead::ok)
        return CoverListRead::unreadable;
    titles = parse_cover_list(codec1252::decode(read.bytes), media_type, filter_languages);
    return CoverListRead::ok;
}

QStringList cover_section(const CoverTitles& titles, const QString& segment, const QString& letter)
{
    if (segment == QLatin1String("Complete List"))
        return titles.current;
    if (segment == QLatin1String("New Covers"))
        return titles.fresh;
    QStringList out;
    if (segment == QLatin1String("0-9")) {
        for (const QString& t : titles.current)
            if (!t.isEmpty() && t.front() >= '0' && t.front() <= '9')
                out << t;
        return out;
    }
    for (const QString& t : titles.current)
        if (!t.isEmpty() && QString(t.front()).compare(letter, Qt::CaseInsensitive) == 0)
            out << t;
    return out;
}

QString cover_count_caption(const CoverTitles& titles, const QString& media_type, int listed)
{
    return QString::number(titles.current.size()) + " Total " + media_type + " Covers     " +
           QString::number(listed) + "  Covers in Section";
}

bool write_new_covers_file()
{
    return false;
}
