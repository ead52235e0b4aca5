/*
 * Finds a swatch file by name, reads it within a size cap, decodes it and parses it line by line.
 * A bad line does not fail the read: the result still comes back, with bad_line set.
 */
#include "editor/swatches.h"

#include "app/find_file.h"
#include "platform/bounded_read.h"
#include "platform/codec1252.h"
#include "platform/folders.h"

SwatchText parse_swatches(const QString& text)
{
    SwatchText out;
    int number = 0;
    for (QString line : text.split('\n')) {
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A blank at position 0 fails too, so a line must start with its number; "255  Deep red"
        // gives 255 and "Deep red".
        const qsizetype blank = line.indexOf(' ');
        bool ok = blank > 0;
        const std::int32_t value = ok ? line.left(blank).toInt(&ok) : 0;
        const QString name = ok ? line.mid(blank + 1).trimmed() : QString();
        if (!ok || name.isEmpty()) {
            out.bad_line = number;
            break;
        }
        out.swatches.append({value, name});
    }
    return out;
}

std::optional<SwatchText> read_swatch_file(const QString& name)
{
    // Refusing separators and a leading dot keeps the lookup inside the swatches folder.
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
