/*
 * Reads swatch files from the program's folder: the name is checked, looked up, read with a size
 * cap, decoded and then parsed line by line. A failure before parsing gives no list, while a text
 * without a usable line gives an empty one.
 */
#include "mainwindow/swatches.h"

#include "app/find_file.h"
#include "platform/bounded_read.h"
#include "platform/codec1252.h"
#include "platform/folders.h"

#include <QFile>

QList<Swatch> parse_swatches(const QString& text)
{
    QList<Swatch> out;
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A line that begins with a blank leaves an empty number text, which fails the conversion
        // below.
        const qsizetype blank = line.indexOf(' ');
        if (blank < 0)
            continue;
        bool ok = false;
        const qlonglong n = line.left(blank).toLongLong(&ok);
        if (!ok || n < 0 || n > 0xFFFFFF)
            continue;
        // Number 255 gives pure red, 16711680 pure blue.
        out.append({QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF)),
                    line.mid(blank + 1).trimmed()});
    }
    return out;
}

std::optional<QList<Swatch>> read_swatch_file(const QString& name)
{
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name.startsWith('.'))
        return std::nullopt;
    const QString path = find_file_nocase(folders::app_path() + "/swatches", name);
    if (path.isEmpty())
        return std::nullopt;
    const BoundedReadResult read = read_bounded_file(path, file_caps::swatches);
    if (read.status != BoundedRead::ok)
        return std::nullopt;
    return parse_swatches(codec1252::decode(read.bytes));
}
