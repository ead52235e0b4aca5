// The MIME table speaks of the types as the installed shared MIME database
// names them: for each extension the table's type is the one the database's
// globs give that extension, at the highest weight.

#include "platform/mime_table.h"
#include "support/file_contents.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

struct Glob {
    int weight = 0;
    QStringList types;  // every type at that weight
};

// "*.ext" globs of the installed database, by extension with its dot.
QMap<QString, Glob> installed_globs()
{
    QMap<QString, Glob> globs;
    for (const QString& line : read_lines(QStringLiteral("/usr/share/mime/globs2"))) {
        if (line.startsWith('#'))
            continue;
        const QStringList parts = line.split(':');
        if (parts.size() < 3 || !parts[2].startsWith(QStringLiteral("*.")))
            continue;
        const QString ext = parts[2].mid(1).toLower();
        const int weight = parts[0].toInt();
        Glob& g = globs[ext];
        if (weight > g.weight)
            g = Glob{weight, {}};
        if (weight == g.weight)
            g.types << parts[1];
    }
    return globs;
}

TEST(MimeTable, AgreesWithTheInstalledDatabase)
{
    const QMap<QString, Glob> globs = installed_globs();
    ASSERT_FALSE(globs.isEmpty()) << "no shared MIME database at /usr/share/mime";
    ASSERT_FALSE(mime_table::image_types().isEmpty());
    for (const mime_table::Row& row : mime_table::image_types()) {
        SCOPED_TRACE(row.extension.toStdString());
        ASSERT_TRUE(globs.contains(row.extension));
        EXPECT_TRUE(globs[row.extension].types.contains(row.mime_type))
            << "database: " << globs[row.extension].types.join(' ').toStdString();
    }
}

TEST(MimeTable, EveryExtensionOfTheImageListHasItsTypeButTheOneTheDatabaseLacks)
{
    // The extensions of the integration window's image rows, in row order.
    const QStringList list_extensions =
        QStringLiteral("bmp dib rle emf gif ico jpg jpeg pbm pcd pcx pgm png ppm psd psp sgi tga tif tiff wbmp wmf")
            .split(' ');
    const QMap<QString, Glob> globs = installed_globs();
    QStringList table;
    for (const mime_table::Row& row : mime_table::image_types())
        table << row.extension;
    QStringList expected;
    for (const QString& e : list_extensions)
        if (globs.contains("." + e))
            expected << "." + e;
    EXPECT_EQ(table, expected);
    EXPECT_FALSE(globs.contains(QStringLiteral(".psp")));
    EXPECT_EQ(mime_table::mime_type_of(QStringLiteral(".psp")), QString());
}

TEST(MimeTable, LooksUpOwnAndImageTypesInAnyCase)
{
    const struct {
        const char* extension;
        const char* type;
    } cases[] = {
        {".zcn", "application/x-jacketeer-zcn"},
        {".ZPL", "application/x-jacketeer-zpl"},
        {".Jpeg", "image/jpeg"},
        {".rle", "image/rle"},
        {".ico", "image/vnd.microsoft.icon"},
        {".pcx", "image/vnd.zbrush.pcx"},
        {"jpg", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mime_table::mime_type_of(QString::fromLatin1(c.extension)), QString::fromLatin1(c.type))
            << c.extension;
}

}  // namespace
