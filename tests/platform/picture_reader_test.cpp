// The program's picture reader and its JPEG writer: the content tells the
// format, the Targa family and ".dib" are read by their endings, a file that
// claims a huge picture is refused before it is decoded, and the JPEG
// replaces its file whole or not at all.

#include "platform/gui/picture_reader.h"
#include "support/test_bytes.h"

#include "support/file_contents.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QDir>

namespace {

QByteArray encoded(QSize size, QColor colour, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

TEST(PictureReader, ContentTellsTheFormatAndTargaAndDibGoByTheirEndings)
{
    TempRoot root;
    const QColor colour(30, 140, 220);
    const QSize size(12, 7);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {"a.jpg", encoded(size, colour, "PNG"), true},    // a PNG under a JPEG name
        {"b.png", encoded(size, colour, "BMP"), true},
        {"c.dib", encoded(size, colour, "BMP"), true},
        {"d.tif", encoded(size, colour, "TIFF"), true},
        {"e.wbmp", encoded(size, Qt::black, "WBMP"), true},
        {"f.tga", targa(size, colour, true), true},       // TrueVision 2.0
        {"g.tga", targa(size, colour, false), true},      // the older files, no footer
        {"h.ICB", targa(size, colour, false), true},
        {"i.vda", targa(size, colour, false), true},
        {"j.vst", targa(size, colour, true), true},
        // Targa without its footer has nothing the content could be told by.
        {"k.png", targa(size, colour, false), false},
        {"l.tga", QByteArray("TGA? no"), false},
        {"m.jpg", encoded(size, colour, "JPEG").left(40), false},
        {"n.bmp", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root.write(QString::fromLatin1(c.name), c.bytes);
        QString reason;
        const QImage image = read_picture(path, &reason);
        ASSERT_EQ(!image.isNull(), c.readable) << reason.toStdString();
        if (!c.readable) {
            EXPECT_FALSE(reason.isEmpty());
            continue;
        }
        EXPECT_EQ(image.size(), size);
        if (QString::fromLatin1(c.name).startsWith('e'))
            continue;
        const QRgb p = image.pixel(5, 3);
        EXPECT_NEAR(qRed(p), colour.red(), 6);
        EXPECT_NEAR(qGreen(p), colour.green(), 6);
        EXPECT_NEAR(qBlue(p), colour.blue(), 6);
    }
    EXPECT_TRUE(read_picture(root.root() + "/missing.png").isNull());
}

TEST(PictureReader, PictureClaimingAHugeSizeIsRefusedBeforeItIsDecoded)
{
    TempRoot root;
    // 20000 x 20000 pixels would take 1.6 GB.
    const QString path = root.write("huge.ppm", QByteArray("P6\n20000 20000\n255\n") + QByteArray(64, '\x7f'));
    QString reason;
    EXPECT_TRUE(read_picture(path, &reason).isNull());
    EXPECT_TRUE(reason.contains("too large")) << reason.toStdString();
    // The same claim in a footer-less Targa, which goes around the content
    // test.
    QByteArray tga = targa({1, 1}, Qt::red, false);
    tga[12] = tga[13] = tga[14] = tga[15] = char(0xff);
    reason.clear();
    EXPECT_TRUE(read_picture(root.write("huge.vst", tga), &reason).isNull());
    EXPECT_FALSE(reason.isEmpty());
}

TEST(PictureReader, JpegReplacesItsFileWholeOrNotAtAll)
{
    TempRoot root;
    const QString target = root.program_dir() + "/temp.jpg";
    write_bytes(target, "old");
    // Transparent parts come out white, as on paper.
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            picture.setPixel(x, y, qRgb(200, 0, 0));
    ASSERT_TRUE(write_jpeg_file(picture, target, 100));
    const QImage written(target, "JPEG");
    ASSERT_EQ(written.size(), QSize(20, 10));
    EXPECT_GT(qRed(written.pixel(15, 5)), 245);
    EXPECT_GT(qBlue(written.pixel(15, 5)), 245);
    EXPECT_GT(qRed(written.pixel(4, 5)), 190);
    EXPECT_LT(qBlue(written.pixel(4, 5)), 15);

    // A folder that cannot take the file: false, the reason, and nothing
    // left behind; no picture: false.
    const QString blocked = root.root() + "/no/such/folder/temp.jpg";
    QString reason;
    EXPECT_FALSE(write_jpeg_file(picture, blocked, 100, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(blocked));
    EXPECT_FALSE(write_jpeg_file(QImage(), target, 100));
    EXPECT_EQ(QImage(target, "JPEG").size(), QSize(20, 10));
    EXPECT_EQ(QDir(root.program_dir()).entryList(QDir::Files).filter("temp"), QStringList{"temp.jpg"});
}

}  // namespace
