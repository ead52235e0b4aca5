// The program's picture reader and its JPEG writer: the content tells the
// format (told by the read itself as by its own question), the Targa family and ".dib" are read by their endings, a
// picture is read at the size asked for by its own, a file that claims a huge picture is refused before it is decoded,
// and the JPEG replaces its file whole or not at all.

#include "platform/gui/picture_reader.h"
#include "support/test_bytes.h"

#include "support/file_contents.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <malloc.h>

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
        {"a.jpg", encoded(size, colour, "PNG"), true},  // a PNG under a JPEG name
        {"b.png", encoded(size, colour, "BMP"), true},
        {"c.dib", encoded(size, colour, "BMP"), true},
        {"d.tif", encoded(size, colour, "TIFF"), true},
        {"e.wbmp", encoded(size, Qt::black, "WBMP"), true},
        {"f.tga", targa(size, colour, true), true},   // TrueVision 2.0
        {"g.tga", targa(size, colour, false), true},  // the older files, no footer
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
        QByteArray format("untouched");
        const QImage image = read_picture(path, &reason, &format);
        ASSERT_EQ(!image.isNull(), c.readable) << reason.toStdString();
        if (!c.readable) {
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_EQ(format, "untouched");
            continue;
        }
        EXPECT_EQ(image.size(), size);
        // The kind told by the read itself is the one the file is known by.
        EXPECT_EQ(format, picture_file_format(path));
        EXPECT_FALSE(format.isEmpty());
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

// A 4 x 2 true-colour Targa, top row first, each pixel its own colour,
// carrying a colour map of map_entries entries of map_bits bits (never
// drawn for this kind) after id_length bytes of identification.
QByteArray targa_with_map(int map_entries, int map_bits, int id_length, bool footer)
{
    QByteArray b;
    b += char(id_length);
    b += char(1);
    b += char(2);
    b += le16(0) + le16(map_entries) + QByteArray(1, char(map_bits));
    b += le16(0) + le16(0) + le16(4) + le16(2);
    b += char(24);
    b += char(0x20);
    b += QByteArray(id_length, 'i');
    b += QByteArray(qsizetype{map_entries} * ((map_bits + 7) / 8), '\x55');
    for (int i = 0; i < 8; ++i)
        b += QByteArray::fromHex("10") + char(30 * i) + char(250 - 30 * i);
    if (footer)
        b += QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18);
    return b;
}

// The map of a true-colour Targa file is stepped over whatever its entries:
// the platform's reader placed the pixels a byte early after 15-bit
// entries, and took seconds over a long map of entries of no bits.
TEST(PictureReader, TrueColourTargaWithAColourMapShowsItsOwnPixels)
{
    TempRoot root;
    const struct Case {
        const char* name;
        int entries;
        int bits;
        int id_length;
    } cases[] = {
        {"three 24-bit entries", 3, 24, 0},
        {"eight 15-bit entries", 8, 15, 0},
        {"seven 15-bit entries after an identification", 7, 15, 5},
        {"65,279 entries of no bits", 65279, 0, 0},
        {"256 32-bit entries", 256, 32, 1},
    };
    for (const Case& c : cases) {
        for (const bool footer : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (footer ? ", with the footer" : ", without the footer"));
            const QByteArray bytes = targa_with_map(c.entries, c.bits, c.id_length, footer);
            QString reason;
            const QImage image = read_picture(root.write("mapped.tga", bytes), &reason);
            ASSERT_EQ(image.size(), QSize(4, 2)) << reason.toStdString();
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(image.pixel(i % 4, i / 4), qRgb(250 - 30 * i, 30 * i, 0x10)) << "pixel " << i;
        }
    }
}

// A picture red on its left half and blue on its right, encoded.
QByteArray two_halves(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(30, 30, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

TEST(PictureReader, BytesAreReadByTheirContentUnderTheSameLimit)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;          // empty: refused
        const char* reason;  // part of the reason given for a refusal
    } rows[] = {
        {"png", encoded({7, 5}, Qt::green, "PNG"), {7, 5}, ""},
        {"bmp", encoded({3, 9}, Qt::green, "BMP"), {3, 9}, ""},
        {"jpeg", encoded({16, 8}, Qt::green, "JPEG"), {16, 8}, ""},
        {"huge claim", QByteArray("P6\n20000 20000\n255\n") + QByteArray(64, '\x7f'), {}, "too large"},
        {"words", "this is no picture", {}, ""},
        {"nothing", QByteArray(), {}, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QString reason;
        const QImage picture = read_picture_data(r.bytes, &reason);
        if (r.size.isEmpty()) {
            EXPECT_TRUE(picture.isNull());
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_TRUE(reason.contains(QString::fromLatin1(r.reason))) << reason.toStdString();
        } else {
            ASSERT_EQ(picture.size(), r.size) << reason.toStdString();
            EXPECT_EQ(QColor(picture.pixel(1, 1)).green(), 255);
        }
    }
}

TEST(PictureReader, ReadsAtTheSizeAskedForByItsOwnSize)
{
    TempRoot root;
    const QSize own(400, 200);
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize asked;     // what the choice answers
        QSize expected;  // what comes out
        bool halves;     // the picture is red left, blue right
    } cases[] = {
        // A JPEG decodes smaller; the rest decode whole and are scaled.
        {"smaller.jpg", two_halves(own, "JPEG"), {100, 50}, {100, 50}, true},
        {"smaller.png", two_halves(own, "PNG"), {100, 50}, {100, 50}, true},
        {"smaller.bmp", two_halves(own, "BMP"), {100, 50}, {100, 50}, true},
        {"smaller.tif", two_halves(own, "TIFF"), {100, 50}, {100, 50}, true},
        {"stretched.jpg", two_halves(own, "JPEG"), {60, 90}, {60, 90}, true},
        {"larger.png", two_halves(own, "PNG"), {800, 400}, {800, 400}, true},
        // The Targa family, read by its ending.
        {"older.tga", targa(own, Qt::green, false), {100, 50}, {100, 50}, false},
        // No size, or an empty one: the picture whole.
        {"whole.jpg", two_halves(own, "JPEG"), QSize(), own, true},
        {"empty.png", two_halves(own, "PNG"), {0, 50}, own, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root.write(QString::fromLatin1(c.name), c.bytes);
        QList<QSize> told;
        QSize got_own;
        QString reason;
        const QImage image = read_picture_at(
            path,
            [&](QSize size) {
            told << size;
            return c.asked;
            },
            &got_own, &reason);
        ASSERT_FALSE(image.isNull()) << reason.toStdString();
        EXPECT_EQ(image.size(), c.expected);
        EXPECT_EQ(got_own, own);
        // A reader that fails after it read a size asks too (the Targa
        // goes through another reader first): the last question counts.
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.last(), own);
        if (!c.halves)
            continue;
        const QRgb left = image.pixel(image.width() / 4, image.height() / 2);
        const QRgb right = image.pixel(image.width() * 3 / 4, image.height() / 2);
        EXPECT_GT(qRed(left), 170);
        EXPECT_LT(qBlue(left), 60);
        EXPECT_LT(qRed(right), 60);
        EXPECT_GT(qBlue(right), 170);
    }

    // Nothing to read: no picture, no size, a reason.
    QSize got_own(7, 7);
    QString reason;
    EXPECT_TRUE(read_picture_at(
                    root.root() + "/missing.jpg", [](QSize) { return QSize(10, 10); }, &got_own, &reason)
                    .isNull());
    EXPECT_EQ(got_own, QSize(7, 7));
    EXPECT_FALSE(reason.isEmpty());
}

TEST(PictureReader, HugeClaimIsRefusedWhateverSizeIsAskedFor)
{
    TempRoot root;
    // 20000 x 20000 pixels would take 1.6 GB, however small it is shown.
    const QString path = root.write("huge.ppm", QByteArray("P6\n20000 20000\n255\n") + QByteArray(64, '\x7f'));
    int asked = 0;
    QString reason;
    EXPECT_TRUE(read_picture_at(
                    path,
                    [&](QSize) {
        ++asked;
        return QSize(20, 20);
                    },
                    nullptr, &reason)
                    .isNull());
    EXPECT_TRUE(reason.contains("too large")) << reason.toStdString();
    EXPECT_EQ(asked, 0);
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

namespace {

// A picture with a different colour at every pixel, of the given format.
QImage every_pixel_other(QSize size, QImage::Format format)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba((x * 7) & 255, (y * 5) & 255, (x + y) & 255, 128 + ((x ^ y) & 127)));
    return image.convertToFormat(format);
}

#if defined(__SANITIZE_ADDRESS__)
#define JK_READER_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JK_READER_TEST_UNDER_ASAN 1
#endif
#endif

// What the program holds from the C library's allocator now; none under
// AddressSanitizer, whose allocator takes its place and does not tell it.
std::optional<std::size_t> allocated_bytes()
{
#ifdef JK_READER_TEST_UNDER_ASAN
    return std::nullopt;
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace

// A large picture is decoded into memory of its own (taken in huge pages):
// it holds what Qt's own reader reads from the file, and its memory goes
// back to the allocator when the last copy of the picture does.
TEST(PictureReader, ALargePictureReadsAsQtReadsItAndGivesItsMemoryBack)
{
    TempRoot root;
    struct Case {
        const char* name;
        QSize size;
        QImage::Format format;
    } cases[] = {
        {"colour.jpg", {1203, 901}, QImage::Format_RGB32},    {"grey.jpg", {2403, 1001}, QImage::Format_Grayscale8},
        {"colour.png", {1201, 600}, QImage::Format_RGB32},    {"alpha.png", {1201, 600}, QImage::Format_ARGB32},
        {"grey.png", {2401, 901}, QImage::Format_Grayscale8}, {"palette.png", {2401, 901}, QImage::Format_Indexed8},
        {"small.jpg", {40, 30}, QImage::Format_RGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root.root() + "/" + c.name;
        ASSERT_TRUE(every_pixel_other(c.size, c.format).save(path));
        const QImage qt_read(path);
        ASSERT_FALSE(qt_read.isNull());
        QString error;
        QImage read = read_picture(path, &error);
        ASSERT_FALSE(read.isNull()) << error.toStdString();
        EXPECT_EQ(read.format(), qt_read.format());
        EXPECT_EQ(read, qt_read);
        // Written to where it lies, and copied.
        uchar* const first = read.bits();
        first[0] = static_cast<uchar>(~first[0]);
        EXPECT_EQ(read.constBits(), first);
        EXPECT_EQ(read.copy(), read);

        read = QImage();
        // Read again, the reader's own set-up done: nothing of the picture
        // stays with the allocator once it is let go.
        const std::optional<std::size_t> before = allocated_bytes();
        read = read_picture(path);
        ASSERT_FALSE(read.isNull());
        const std::optional<std::size_t> holding = allocated_bytes();
        const auto picture_bytes = static_cast<std::size_t>(read.sizeInBytes());
        read = QImage();
        // Other blocks of the process may come and go meanwhile: both
        // counts allow the same 64 KiB.
        if (before && holding) {
            EXPECT_GE(*holding + std::size_t{64} * 1024, *before + picture_bytes);
            EXPECT_LT(*allocated_bytes(), *before + std::size_t{64} * 1024);
        }
    }
}
