#include "library/print_list.h"

#include <QDir>
#include <QStringView>

#include <optional>

namespace {

const QString k_line_end = QStringLiteral("\r\n");

QString marker()
{
    return QString::fromLatin1(k_print_list_marker);
}

// The lines of a text, split at CR LF, LF or CR, without the empty ones.
QList<QString> non_empty_lines(const QString& text)
{
    QList<QString> lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i <= size; ++i) {
        const bool end = i == size || text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n');
        if (!end)
            continue;
        if (i > start)
            lines.append(text.mid(start, i - start));
        if (i < size && text.at(i) == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return lines;
}

// A line that names a file of the list: never the marker line, and never
// a line cut short (too long for a path).
bool local_file(const QString& line, bool whole, const PathCheck& is_file)
{
    return whole && line != marker() && is_file && is_file(line);
}

bool full_path(const QString& line)
{
    return line != marker() && QDir::isAbsolutePath(line);
}

}  // namespace

PrintListKind saved_print_list_kind(bool downloads, const QString& first_source, const PathCheck& is_file)
{
    if (downloads && !(is_file && !first_source.isEmpty() && is_file(first_source)))
        return PrintListKind::download;
    return PrintListKind::local;
}

QString print_list_text(const QList<PrintListRow>& rows, PrintListKind kind)
{
    QString text;
    if (kind == PrintListKind::download) {
        text += marker() + k_line_end;
        for (const PrintListRow& row : rows)
            text += row.title + k_line_end;
    } else {
        for (const PrintListRow& row : rows)
            text += row.source + k_line_end;
    }
    return text;
}

QString print_list_title(const QString& line)
{
    QString title = line.mid(line.lastIndexOf(QLatin1Char('/')) + 1);
    title.remove(QStringLiteral("_full.jpg"), Qt::CaseSensitive);
    title.replace(QLatin1Char('_'), QLatin1Char(' '));
    return title;
}

PrintListReading read_print_list_text(const QString& text, const PathCheck& is_file, const PathCheck& safe_name)
{
    const QList<QString> lines = non_empty_lines(text);
    const PrintListLines feed = [&lines](const PrintListLineTaker& take) {
        for (const QString& line : lines)
            if (!take(line, true))
                break;
        return true;
    };
    PrintListReading reading = print_list_kind(feed, is_file);
    print_list_entries(feed, reading, is_file, safe_name, [&reading](const PrintListEntry& entry) {
        reading.entries.append(entry);
        return true;
    });
    return reading;
}

PrintListReading print_list_kind(const PrintListLines& lines, const PathCheck& is_file)
{
    PrintListReading reading;
    // A list without the marker that names an existing file or a full path
    // anywhere is a local list: a first file deleted since the save does not
    // turn the others into catalogue titles, and a list whose files are all
    // gone still reads as the files it names (no catalogue title holds a
    // "/"). The marker line is never one of its files (written first, it
    // would make the list a download list).
    std::optional<QString> first;
    bool local = false;
    const bool read = lines([&](const QString& line, bool whole) {
        if (line.isEmpty())
            return true;
        if (!first) {
            first = line;
            if (line == marker() || !is_file)
                return false;
        }
        local = full_path(line) || local_file(line, whole, is_file);
        return !local;
    });
    if (!read || !first)
        return reading;
    reading.has_kind = true;
    reading.kind = local ? PrintListKind::local : PrintListKind::download;
    reading.first_line_dropped = !local && *first != marker();
    return reading;
}

void print_list_entries(const PrintListLines& lines, const PrintListReading& kind, const PathCheck& is_file,
                        const PathCheck& safe_name, const std::function<bool(const PrintListEntry& entry)>& take)
{
    if (!kind.has_kind)
        return;
    const bool local = kind.kind == PrintListKind::local;
    // The first line is an entry only of a local list.
    bool skip = !local;
    lines([&](const QString& line, bool whole) {
        if (line.isEmpty())
            return true;
        if (skip || (!local && line == marker())) {
            skip = false;
            return true;
        }
        PrintListEntry entry;
        entry.row = {print_list_title(line), line};
        if (local) {
            entry.refused = !full_path(line);
            entry.missing = !entry.refused && !local_file(line, whole, is_file);
        } else {
            entry.refused = !whole || !(safe_name && safe_name(line));
        }
        return take(entry);
    });
}
