/*
 * Translates between the save dialog's filter list, save type codes, file endings and writer names
 * through one constant table. A row's place counted from 1 is its filter index, while the type
 * code is a column of its own, so the two numbers are not interchangeable: index 3 carries type 9,
 * and type 3 sits at index 4. Lookups by index check the range in format_at; reverse lookups scan
 * the rows and return the first match.
 */
#include "editor/save_formats.h"

#include "platform/file_dialogs.h"

#include <QList>
#include <QStringList>

#include <array>

namespace save_formats {

namespace {

const std::array<SaveFormat, k_format_count>& rows()
{
    // The row order is the numbering of the filter indexes, so moving a row changes what an index
    // means. A new row needs k_format_count raised too; with fewer rows than that count the array
    // still compiles and ends in blank entries.
    static const std::array<SaveFormat, k_format_count> table = {{
        {QStringLiteral("Joint Photographic Experts Group  <JPG>"), QStringLiteral("*.jpg"), QStringLiteral("jpg"), 1,
         "jpeg"},
        {QStringLiteral("Portable Network Graphics  <PNG>"), QStringLiteral("*.png"), QStringLiteral("png"), 2, "png"},
        {QStringLiteral("Photoshop  <PSD>"), QStringLiteral("*.psd"), QStringLiteral("psd"), 9, "psd"},
        {QStringLiteral("Tagged Image File  <TIF>"), QStringLiteral("*.tif"), QStringLiteral("tif"), 3, "tiff"},
        {QStringLiteral("ZSoft PaintBrush  <PCX>"), QStringLiteral("*.pcx"), QStringLiteral("pcx"), 4, "pcx"},
        {QStringLiteral("Truevision Targa  <TGA>"), QStringLiteral("*.tga"), QStringLiteral("tga"), 5, "tga"},
        {QStringLiteral("Wireless Bitmap  <WBMP>"), QStringLiteral("*.wbmp"), QStringLiteral("wbmp"), 10, "wbmp"},
        {QStringLiteral("Windows Bitmap  <BMP>"), QStringLiteral("*.bmp"), QStringLiteral("bmp"), 6, "bmp"},
        {QStringLiteral("Windows Metafile  <WMF>"), QStringLiteral("*.wmf"), QStringLiteral("wmf"), 7, "wmf"},
        {QStringLiteral("Windows Enhanced Metafile  <EMF>"), QStringLiteral("*.emf"), QStringLiteral("emf"), 8, "emf"},
    }};
    return table;
}

}  // namespace

std::optional<SaveFormat> format_at(int filter_index)
{
    // Without this check index 0 would become -1 and, as a size_t, a huge subscript.
    if (filter_index < 1 || filter_index > k_format_count)
        return std::nullopt;
    return rows()[std::size_t(filter_index - 1)];
}

QString dialog_filter_at(int filter_index)
{
    const std::optional<SaveFormat> f = format_at(filter_index);
    return f ? qt_filter(DialogFilter{f->description, f->pattern}) : QString();
}

QString dialog_filter()
{
    QStringList parts;
    for (int i = 1; i <= k_format_count; ++i)
        parts << dialog_filter_at(i);
    return parts.join(QStringLiteral(";;"));
}

// Compares whole texts built by dialog_filter_at, which also fills the list, so a change to the
// filter's form reaches both sides.
std::optional<int> filter_index_of(const QString& dialog_filter)
{
    for (int i = 1; i <= k_format_count; ++i)
        if (dialog_filter_at(i) == dialog_filter)
            return i;
    return std::nullopt;
}

QString default_extension(int filter_index, int& type)
{
    const std::optional<SaveFormat> f = format_at(filter_index);
    if (!f)
        return {};
    // Written only once the lookup has succeeded, so a caller must give type a value beforehand.
    type = f->type;
    return f->extension;
}

std::optional<int> filter_index_for_type(int type)
{
    for (int i = 1; i <= k_format_count; ++i)
        if (rows()[std::size_t(i - 1)].type == type)
            return i;
    return std::nullopt;
}

int type_for_format(const QString& format)
{
    const QString f = format.toLower();
    if (f.isEmpty())
        return 0;
    // The writer column says "jpeg" and "tiff", so the short "jpg" and "tif" would match no row
    // below and end as 0.
    if (f == QLatin1String("jpg"))
        return 1;
    if (f == QLatin1String("tif"))
        return 3;
    if (f == QLatin1String("wmf"))
        return 7;
    if (f == QLatin1String("emf"))
        return 8;
    for (const SaveFormat& row : rows())
        if (!row.writer.isEmpty() && QString::fromLatin1(row.writer) == f)
            return row.type;
    return 0;
}

int type_for_file_name(const QString& path)
{
    // Cutting the folders off first keeps their dots from counting: "scans.tif/photo" gives 0.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    const QString ending = name.mid(dot + 1).toLower();
    for (const SaveFormat& row : rows())
        if (row.extension == ending)
            return row.type;
    if (ending == QLatin1String("jpeg") || ending == QLatin1String("jpe"))
        return 1;
    if (ending == QLatin1String("tiff"))
        return 3;
    if (ending == QLatin1String("dib"))
        return 6;
    return 0;
}

QString endings_text()
{
    QStringList endings;
    for (const SaveFormat& row : rows())
        endings << QLatin1Char('.') + row.extension;
    // takeLast needs a non-empty list, which the fixed table provides.
    const QString last = endings.takeLast();
    return endings.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QByteArray writer_for_type(int type)
{
    const std::optional<int> index = filter_index_for_type(type);
    return index ? rows()[std::size_t(*index - 1)].writer : QByteArray();
}

}  // namespace save_formats
