/*
 * Holds two fixed tables that pair file extensions with MIME types, and a lookup over both.
 * mime_type_of lower-cases what it is given and compares it with the rows of own_types first, then
 * with those of image_types.
 */
#include "platform/mime_table.h"

namespace mime_table {

const QList<Row>& image_types()
{
    // Built on the first call and kept until the program ends, so a caller may hold on to the
    // reference. Several extensions may share one type: .jpg and .jpeg both give image/jpeg.
    static const QList<Row> rows = {
        {QStringLiteral(".bmp"), QStringLiteral("image/bmp")},
        {QStringLiteral(".dib"), QStringLiteral("image/bmp")},
        {QStringLiteral(".rle"), QStringLiteral("image/rle")},
        {QStringLiteral(".emf"), QStringLiteral("image/emf")},
        {QStringLiteral(".gif"), QStringLiteral("image/gif")},
        {QStringLiteral(".ico"), QStringLiteral("image/vnd.microsoft.icon")},
        {QStringLiteral(".jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral(".jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral(".pbm"), QStringLiteral("image/x-portable-bitmap")},
        {QStringLiteral(".pcd"), QStringLiteral("image/x-photo-cd")},
        {QStringLiteral(".pcx"), QStringLiteral("image/vnd.zbrush.pcx")},
        {QStringLiteral(".pgm"), QStringLiteral("image/x-portable-graymap")},
        {QStringLiteral(".png"), QStringLiteral("image/png")},
        {QStringLiteral(".ppm"), QStringLiteral("image/x-portable-pixmap")},
        {QStringLiteral(".psd"), QStringLiteral("image/vnd.adobe.photoshop")},
        {QStringLiteral(".sgi"), QStringLiteral("image/x-sgi")},
        {QStringLiteral(".tga"), QStringLiteral("image/x-tga")},
        {QStringLiteral(".tif"), QStringLiteral("image/tiff")},
        {QStringLiteral(".tiff"), QStringLiteral("image/tiff")},
        {QStringLiteral(".wbmp"), QStringLiteral("image/vnd.wap.wbmp")},
        {QStringLiteral(".wmf"), QStringLiteral("image/wmf")},
    };
    return rows;
}

const QList<Row>& own_types()
{
    static const QList<Row> rows = {
        {QStringLiteral(".zcn"), QStringLiteral("application/x-jacketeer-zcn")},
        {QStringLiteral(".zpl"), QStringLiteral("application/x-jacketeer-zpl")},
    };
    return rows;
}

QString mime_type_of(const QString& extension)
{
    // The rows are in lower case and the comparison is exact: .JPG finds its row, but jpg without
    // the dot does not.
    const QString ext = extension.toLower();
    // The tables are reached by pointer, so neither list is copied.
    for (const QList<Row>* rows : {&own_types(), &image_types()})
        for (const Row& row : *rows)
            if (row.extension == ext)
                return row.mime_type;
    return {};
}

}  // namespace mime_table
