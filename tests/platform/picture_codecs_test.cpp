// Our own Targa, PCX and Photoshop files: what the writer puts out reads
// back pixel for pixel through the program's picture reader, small files
// made by hand show the kinds the readers take (the PCX palette kind, the
// run-length encoded and greyscale Photoshop composites, runs that go on
// into the next line), and files that lie about their sizes or end early
// are refused before anything large is allocated.

#include "platform/gui/picture_codecs.h"
#include "platform/gui/picture_reader.h"
#include "platform/gui/picture_writer.h"

#include "support/temp_root.h"

#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Varied pixels: every channel runs through its whole range, with runs of
// equal bytes (which the run-length encoders fold) and values of 0xC0 and
// above (which PCX must never write bare).
QImage varied(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(
                x, y, x < w / 4 ? qRgb(200, 10, y % 256) : qRgb((x * 7 + y) % 256, (x * y) % 256, (255 - x) & 0xFF));
    return image;
}


// A PCX header of the given size, bits, planes and line length.
QByteArray pcx_header(int w, int h, int planes, int line_bytes)
{
    QByteArray b;
    b += QByteArray::fromHex("0a050108");
    b += le16(0) + le16(0) + le16(w - 1) + le16(h - 1) + le16(72) + le16(72);
    b += QByteArray(48, '\0');
    b += char(0);
    b += char(planes);
    b += le16(line_bytes) + le16(1);
    b += QByteArray(128 - b.size(), '\0');
    return b;
}

// A Photoshop header of the given mode and channels, with empty sections,
// then the compression.
QByteArray psd_header(quint32 w, quint32 h, int channels, int mode, int compression)
{
    return QByteArray("8BPS") + be16(1) + QByteArray(6, '\0') + be16(channels) + be32(h) + be32(w) + be16(8) +
           be16(mode) + be32(0) + be32(0) + be32(0) + be16(compression);
}

constexpr qint64 k_limit = qint64(k_picture_allocation_limit_mb) * 1024 * 1024;

class PictureCodecs : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(root.root()).filePath(name); }
    TempRoot root;
};

TEST_F(PictureCodecs, OwnFormatsRoundTripPixelForPixelThroughTheReader)
{
    const QImage picture = varied(257, 131);
    for (const char* name : {"a.tga", "b.pcx", "c.psd", "d.PCX"}) {
        SCOPED_TRACE(name);
        const QString p = path(QString::fromLatin1(name));
        QString error;
        ASSERT_TRUE(write_picture(p, picture, 90, &error)) << error.toStdString();
        const QImage back = read_picture(p, &error);
        ASSERT_FALSE(back.isNull()) << error.toStdString();
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);
    }
}

TEST_F(PictureCodecs, ContentNotTheNameTellsPcxAndPhotoshop)
{
    const QImage picture = varied(9, 5);
    const struct {
        QByteArray bytes;
        const char* name;
    } rows[] = {
        {encode_pcx(picture), "really_pcx.jpg"},
        {encode_psd(picture), "really_psd.png"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString p = root.write(QString::fromLatin1(r.name), r.bytes);
        EXPECT_EQ(read_picture(p), picture);
    }
}

TEST_F(PictureCodecs, TransparentPartsAreWrittenOnWhite)
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(0, 0, qRgba(10, 20, 30, 255));
    for (const auto& encode : {&encode_tga, &encode_pcx, &encode_psd}) {
        const QByteArray bytes = encode(picture, nullptr);
        const QString p = root.write(QStringLiteral("alpha.tga"), bytes);
        const QImage back = read_picture(p);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.pixel(0, 0), qRgb(10, 20, 30));
        EXPECT_EQ(back.pixel(3, 1), qRgb(255, 255, 255));
    }
}

TEST_F(PictureCodecs, PcxRunsOfHighValuesAndOddWidthsAreEncodedAsRuns)
{
    // One line of three pixels: red 0xC5 in every pixel, green 0x01, 0x02,
    // 0x03, blue 0xFF; lines are padded to an even length (4 bytes).
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0xC5, 1, 0xFF));
    picture.setPixel(1, 0, qRgb(0xC5, 2, 0xFF));
    picture.setPixel(2, 0, qRgb(0xC5, 3, 0xFF));
    const QByteArray bytes = encode_pcx(picture);
    ASSERT_EQ(bytes.size(), 128 + 3 + 4 + 3);
    EXPECT_EQ(bytes.mid(66, 2), le16(4));
    EXPECT_EQ(bytes.mid(128).toHex(), QByteArray("c3c500"  // red: three 0xC5, the pad byte
                                                 "010203"  // green: bare bytes below 0xC0
                                                 "00"
                                                 "c3ff00"));
}

TEST_F(PictureCodecs, HandMadeFilesOfTheKindsTheReadersTake)
{
    QByteArray palette(768, '\0');
    palette[21] = char(250);  // entry 7 (3 bytes each): red
    palette[29] = char(240);  // entry 9: blue
    // Two lines of two pixels, one plane of 8 bits: a run of 7 that goes on
    // from the first line into the second, then 9.
    const QByteArray pcx8 = pcx_header(2, 2, 1, 2) +
                            QByteArray::fromHex("c307"
                                                "09") +
                            '\x0c' + palette;
    // 24 bits, two pixels per line, a run across the three planes' lines.
    const QByteArray pcx24 = pcx_header(2, 1, 3, 2) + QByteArray::fromHex("c4"
                                                                          "11"
                                                                          "2233");
    // Photoshop, RGB, run-length encoded: 3 x 1, one row per channel.
    //   red: repeat 0x10 three times (-2, 0x10); green: literal 3 bytes;
    //   blue: -128 (passed over), then repeat 0x30 three times.
    const QByteArray psd_rle = psd_header(3, 1, 3, 3, 1) + be16(2) + be16(4) + be16(3) + QByteArray::fromHex("fe10") +
                               QByteArray::fromHex("02010203") + QByteArray::fromHex("80fe30");
    // Greyscale, raw, two channels (the second is passed over).
    const QByteArray psd_grey = psd_header(2, 2, 2, 1, 0) + QByteArray::fromHex("00ff8040") + QByteArray(4, '\x77');
    const struct {
        const char* name;
        QByteArray bytes;
        QList<QRgb> pixels;  // row by row
    } rows[] = {
        {"palette pcx", pcx8, {qRgb(250, 0, 0), qRgb(250, 0, 0), qRgb(250, 0, 0), qRgb(0, 0, 240)}},
        {"24-bit pcx", pcx24, {qRgb(0x11, 0x11, 0x22), qRgb(0x11, 0x11, 0x33)}},
        {"rle psd", psd_rle, {qRgb(0x10, 1, 0x30), qRgb(0x10, 2, 0x30), qRgb(0x10, 3, 0x30)}},
        {"grey psd", psd_grey, {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(64, 64, 64)}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QString error;
        const bool is_pcx = looks_like_pcx(r.bytes);
        const QImage image = is_pcx ? decode_pcx(r.bytes, k_limit, &error) : decode_psd(r.bytes, k_limit, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        QList<QRgb> got;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                got << image.pixel(x, y);
        EXPECT_EQ(got, r.pixels);
    }
}

TEST_F(PictureCodecs, FilesThatLieOrEndEarlyAreRefused)
{
    const QByteArray good_pcx = encode_pcx(varied(6, 4));
    const QByteArray good_psd = encode_psd(varied(6, 4));
    QByteArray psd_rle_long = psd_header(3, 1, 3, 3, 1) + be16(60000) + be16(1) + be16(1) + QByteArray(10, '\0');
    QByteArray psd_rle_overrun = psd_header(2, 1, 3, 3, 1) + be16(2) + be16(2) + be16(2) +
                                 QByteArray::fromHex("fa10"
                                                     "fe10"
                                                     "fe10");  // red repeats 7 into 2
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;  // start of the reason
    } rows[] = {
        {"pcx cut short", good_pcx.left(good_pcx.size() - 5), "PCX file ends early"},
        {"pcx header only", good_pcx.left(128), "PCX file ends early"},
        {"pcx huge", pcx_header(65534, 65535, 3, 65534), "picture too large"},
        {"pcx lines short", pcx_header(10, 2, 3, 4), "PCX lines shorter"},
        {"pcx no palette", pcx_header(2, 2, 1, 2) + QByteArray::fromHex("c307") + QByteArray(800, '\0'),
         "PCX file without its palette"},
        {"pcx 4 bits", QByteArray::fromHex("0a050104") + QByteArray(124, '\0'), "PCX kind not read here"},
        {"psd cut short", good_psd.left(good_psd.size() - 1), "Photoshop file ends early"},
        {"psd huge", psd_header(30000, 30000, 3, 3, 0), "picture too large"},
        {"psd too wide", psd_header(30001, 1, 3, 3, 0), "Photoshop file with a wrong size"},
        {"psd section past end", good_psd.left(26) + be32(0xFFFFFFF0u) + QByteArray(20, '\0'),
         "Photoshop file ends early"},
        {"psd 16 bits", good_psd.left(22) + be16(16) + good_psd.mid(24), "Photoshop kind not read here"},
        {"psd version 2", good_psd.left(4) + be16(2) + good_psd.mid(6), "Photoshop file of a version"},
        {"psd rle count past end", psd_rle_long, "Photoshop row 0 of channel 0"},
        {"psd rle row overrun", psd_rle_overrun, "Photoshop row 0 of channel 0"},
        {"psd zip", psd_header(2, 2, 3, 3, 2) + QByteArray(40, '\0'), "Photoshop compression not read here"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QString error;
        const QImage image =
            looks_like_pcx(r.bytes) ? decode_pcx(r.bytes, k_limit, &error) : decode_psd(r.bytes, k_limit, &error);
        EXPECT_TRUE(image.isNull());
        EXPECT_TRUE(error.startsWith(QLatin1String(r.reason))) << error.toStdString();
        // The program's reader gives the same reason for the file.
        const QString p = root.write(QStringLiteral("lying.bin"), r.bytes);
        QString read_error;
        EXPECT_TRUE(read_picture(p, &read_error).isNull());
        EXPECT_EQ(read_error, error);
    }
}

TEST_F(PictureCodecs, WritersRefusePicturesTooLargeForTheirFormat)
{
    // Only the header's fields limit these; the picture itself stays small
    // in memory as one line.
    const QImage wide(0x10000, 1, QImage::Format_RGB32);
    const QImage psd_wide(30001, 1, QImage::Format_RGB32);
    QString error;
    EXPECT_TRUE(encode_tga(wide, &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("Targa")));
    EXPECT_TRUE(encode_pcx(QImage(0xFFFF, 1, QImage::Format_RGB32), &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("PCX")));
    EXPECT_TRUE(encode_psd(psd_wide, &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("Photoshop")));
    QImage widest(0xFFFE, 1, QImage::Format_RGB32);
    widest.fill(Qt::gray);
    EXPECT_FALSE(encode_pcx(widest).isEmpty());
}

}  // namespace
