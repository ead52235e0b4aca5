// Picture files whose header claims more pixels than their data can fill: a
// header alone that claims 8000 x 8000 pixels, data a row short, run-length
// packets that end early. They are refused before any pixel buffer is made
// (the readers tell each buffer they are about to make to a watch); a file
// with exactly enough data is read, its buffer seen by the same watch.

#include "platform/gui/picture_codecs.h"
#include "platform/gui/picture_decode.h"
#include "platform/gui/picture_reader.h"
#include "support/hostile_pictures.h"
#include "support/temp_root.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>

#include <algorithm>
#include <string>
#include <vector>

namespace {


const QByteArray k_tga_footer = QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18);

// An 18-byte Targa header: kind 2 true colour, 10 the same run-length
// encoded, 3 grey, 1 colour-mapped (with a map of map_entries 24-bit
// entries); id_length bytes of identification follow.
QByteArray tga_header(int width, int height, int kind, int bits, int id_length = 0, int map_entries = 0)
{
    QByteArray b;
    b += char(id_length);
    b += char(map_entries > 0 ? 1 : 0);
    b += char(kind);
    b += le16(0) + le16(map_entries) + QByteArray(1, char(map_entries > 0 ? 24 : 0));
    b += le16(0) + le16(0) + le16(width) + le16(height);
    b += char(bits);
    b += char(0);
    b += QByteArray(id_length, 'i');
    b += QByteArray(qsizetype{map_entries} * 3, 'm');
    return b;
}

// Run-length packets of 128 pixels of one colour, count of them.
QByteArray tga_runs(int count)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b += QByteArray::fromHex("ff102030");
    return b;
}

QByteArray pcx_header(int width, int height, int planes)
{
    QByteArray b = QByteArray::fromHex("0a050108");
    b += le16(0) + le16(0) + le16(width - 1) + le16(height - 1) + le16(72) + le16(72);
    b += QByteArray(48, '\0');
    b += char(0);
    b += char(planes);
    b += le16(width) + le16(1);
    b += QByteArray(128 - b.size(), '\0');
    return b;
}

// Runs of 63 equal bytes, enough of them for bytes bytes.
QByteArray pcx_runs(qint64 bytes)
{
    QByteArray b;
    for (qint64 done = 0; done < bytes; done += 63)
        b += QByteArray::fromHex("ff40");
    return b;
}

const QByteArray k_pcx_palette = QByteArray(1, '\x0c') + QByteArray(768, '\x40');

QByteArray psd_header(quint32 width, quint32 height, int compression)
{
    return QByteArray("8BPS") + be16(1) + QByteArray(6, '\0') + be16(3) + be32(height) + be32(width) + be16(8) +
           be16(3) + be32(0) + be32(0) + be32(0) + be16(compression);
}

// A packed Photoshop picture's row table: every row of the three channels
// count bytes long.
QByteArray psd_table(quint32 height, int count)
{
    QByteArray b;
    for (quint32 i = 0; i < 3 * height; ++i)
        b += be16(count);
    return b;
}

// One packed row: repeats of 128 bytes, then what is left, as two-byte
// packets.
QByteArray psd_row(int width)
{
    QByteArray b;
    for (int left = width; left > 0; left -= 128)
        b += QByteArray(1, char(1 - std::min(left, 128))) + QByteArray(1, '\x55');
    return b;
}

QByteArray bmp_header(qint64 width, qint64 height, int bits)
{
    QByteArray b = "BM";
    b += le32(0) + le32(0) + le32(54);
    b += le32(40) + le32(width) + le32(height) + le16(1) + le16(bits) + le32(0) + le32(0) + le32(2835) + le32(2835) +
         le32(0) + le32(0);
    return b;
}

QByteArray bytes_of(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

class BufferWatch {
public:
    BufferWatch()
    {
        set_picture_buffer_watch([this](QSize size) { m_sizes.push_back(size); });
    }
    ~BufferWatch() { set_picture_buffer_watch({}); }
    BufferWatch(const BufferWatch&) = delete;
    BufferWatch& operator=(const BufferWatch&) = delete;
    const std::vector<QSize>& sizes() const { return m_sizes; }
    void clear() { m_sizes.clear(); }

private:
    std::vector<QSize> m_sizes;
};

TEST(PictureClaims, HeadersClaimingMorePixelsThanTheirDataAreRefusedBeforeAnyBufferIsMade)
{
    QImage small(300, 200, QImage::Format_RGB32);
    small.fill(QColor(10, 120, 230));
    struct Case {
        const char* name;
        const char* file;  // its name, whose ending tells Targa
        QByteArray bytes;
        QSize claimed;
        bool enough;  // the data fills the claim: read, one buffer made
    } cases[] = {
        // Targa, told by its ending or by the 2.0 footer.
        {"Targa header alone, 8000 x 8000", "a.tga", tga_header(8000, 8000, 2, 24), {8000, 8000}, false},
        {"Targa header and footer alone", "a.tga", tga_header(8000, 8000, 2, 24) + k_tga_footer, {8000, 8000}, false},
        {"Targa a row short",
         "a.tga",
         tga_header(300, 200, 2, 24) + QByteArray(qsizetype{300} * 199 * 3, 'x'),
         {300, 200},
         false},
        {"Targa whose identification takes the last row's bytes",
         "a.tga",
         tga_header(300, 200, 2, 24, 255) + QByteArray(qsizetype{300} * 200 * 3 - 255, 'x'),
         {300, 200},
         false},
        {"Targa grey, header alone", "a.vst", tga_header(8000, 8000, 3, 8), {8000, 8000}, false},
        {"Targa mapped, map but no pixels", "a.tga", tga_header(8000, 8000, 1, 8, 0, 256), {8000, 8000}, false},
        {"Targa run-length packets for half the pixels",
         "a.tga",
         tga_header(256, 200, 10, 24) + tga_runs(200),
         {256, 200},
         false},
        {"Targa with exactly its pixels",
         "a.tga",
         tga_header(300, 200, 2, 24) + QByteArray(qsizetype{300} * 200 * 3, 'x'),
         {300, 200},
         true},
        {"Targa written here", "a.tga", encode_tga(small), {300, 200}, true},
        // PCX: three planes, or one with the palette at the end.
        {"PCX header alone, 8000 x 8000", "a.pcx", pcx_header(8000, 8000, 3), {8000, 8000}, false},
        {"PCX palette kind, palette but no pixels",
         "a.pcx",
         pcx_header(8000, 8000, 1) + k_pcx_palette,
         {8000, 8000},
         false},
        {"PCX runs for half the lines",
         "a.pcx",
         pcx_header(2000, 2000, 3) + pcx_runs(qint64(3) * 2000 * 1000),
         {2000, 2000},
         false},
        {"PCX runs for every line",
         "a.pcx",
         pcx_header(2000, 2000, 3) + pcx_runs(qint64(3) * 2000 * 2000),
         {2000, 2000},
         true},
        {"PCX written here", "a.pcx", encode_pcx(small), {300, 200}, true},
        // Photoshop, as it is (0) or packed (1).
        {"Photoshop header alone, 8000 x 8000", "a.psd", psd_header(8000, 8000, 0), {8000, 8000}, false},
        {"Photoshop a channel short",
         "a.psd",
         psd_header(300, 200, 0) + QByteArray(qsizetype{300} * 200 * 2, 'x'),
         {300, 200},
         false},
        {"Photoshop packed, row table alone",
         "a.psd",
         psd_header(8000, 8000, 1) + psd_table(8000, 126),
         {8000, 8000},
         false},
        {"Photoshop packed, rows too short for their width",
         "a.psd",
         psd_header(8000, 8000, 1) + psd_table(8000, 2) + QByteArray::fromHex("8155").repeated(qsizetype{3} * 8000),
         {8000, 8000},
         false},
        {"Photoshop packed, every row whole",
         "a.psd",
         psd_header(300, 200, 1) + psd_table(200, 6) + psd_row(300).repeated(qsizetype{3} * 200),
         {300, 200},
         true},
        {"Photoshop written here", "a.psd", encode_psd(small), {300, 200}, true},
        // The platform's readers that make the picture before they read it.
        {"BMP header alone, 8000 x 8000", "a.bmp", bmp_header(8000, 8000, 24), {8000, 8000}, false},
        {"BMP top-down, a row short",
         "a.bmp",
         bmp_header(300, -200, 24) + QByteArray(qsizetype{900} * 199, 'x'),
         {300, 200},
         false},
        {"BMP written here", "a.bmp", bytes_of(small, "BMP"), {300, 200}, true},
        {"PPM header alone, 8000 x 8000", "a.ppm", QByteArray("P6\n8000 8000\n255\n"), {8000, 8000}, false},
        {"PGM header alone, 16 bits",
         "a.pgm",
         QByteArray("P5 # deep\n8000 8000 65535\n") + QByteArray(64, 'x'),
         {8000, 8000},
         false},
        {"PBM text, a bit short",
         "a.pbm",
         QByteArray("P1\n8 2\n") + QByteArray("0101010101010101").left(15),
         {8, 2},
         false},
        {"PPM written here", "a.ppm", bytes_of(small, "PPM"), {300, 200}, true},
    };
    TempRoot root;
    BufferWatch watch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watch.clear();
        const QString path = root.write(QString::fromLatin1(c.file), c.bytes);
        QString reason;
        const QImage image = read_picture(path, &reason);
        const bool claimed_made =
            std::find(watch.sizes().begin(), watch.sizes().end(), c.claimed) != watch.sizes().end();
        if (c.enough) {
            EXPECT_EQ(image.size(), c.claimed) << reason.toStdString();
            EXPECT_TRUE(claimed_made);
            continue;
        }
        EXPECT_TRUE(image.isNull());
        EXPECT_TRUE(reason.contains("cannot fill")) << reason.toStdString();
        EXPECT_FALSE(claimed_made) << "a buffer of the claimed size was made";
    }
}

// The same claims arriving as bytes (a download) rather than a file.
TEST(PictureClaims, DownloadedBytesClaimingTooMuchAreRefusedBeforeAnyBufferIsMade)
{
    BufferWatch watch;
    for (const QByteArray& bytes : {bmp_header(8000, 8000, 24), QByteArray("P6\n8000 8000\n255\n"),
                                    tga_header(8000, 8000, 2, 24) + k_tga_footer}) {
        SCOPED_TRACE(bytes.left(2).toHex().toStdString());
        watch.clear();
        QString reason;
        EXPECT_TRUE(read_picture_data(bytes, &reason).isNull());
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(std::find(watch.sizes().begin(), watch.sizes().end(), QSize(8000, 8000)), watch.sizes().end());
    }
}

// GIF files of a few bytes whose first frame reaches past the screen
// their header tells: the platform's reader tells the screen's size and
// makes a picture as large as the frame (256 x 63,488 here: 62 MiB).
// Refused before it is made, at any limit below the frame's reach.
TEST(PictureClaims, GifWhoseFrameReachesPastItsScreenIsRefusedBeforeItIsMade)
{
    const QByteArray footer = QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18);
    const QByteArray gif = QByteArray::fromHex("474946383761000100f80197fd2c00dc1e00000000000000") + footer;
    const qint64 made = qint64(256) * 63488 * 4;
    for (const qint64 limit : {made - 1, made, k_picture_limit_bytes}) {
        SCOPED_TRACE(limit);
        QBuffer buffer;
        buffer.setData(gif);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        QSize own;
        QString reason;
        EXPECT_TRUE(decode_with_reader(reader, gif, {}, own, reason, limit).isNull());
        EXPECT_TRUE(reason.contains("too large")) << reason.toStdString();
    }
    // A GIF whose frame lies on its screen (one white pixel) is read, at
    // the limit of its one pixel.
    const QByteArray pixel =
        QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001"
                            "000002024401003b");
    QBuffer in;
    in.setData(pixel);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in, "gif");
    QSize own;
    QString reason;
    EXPECT_EQ(decode_with_reader(reader, pixel, {}, own, reason, 4).size(), QSize(1, 1)) << reason.toStdString();
    EXPECT_EQ(own, QSize(1, 1));
}

// Compressed data that cannot reach the size its header claims, however it
// decodes: LZW, run-length, deflate and PackBits data of a few bytes, a
// stored strip of 16. Refused before a buffer of that size is made, read
// from a file or from downloaded bytes alike.
TEST(PictureClaims, CompressedDataTooShortForItsClaimIsRefusedBeforeAnyBufferIsMade)
{
    TempRoot root;
    BufferWatch watch;
    for (const HostilePicture& p : hostile_pictures()) {
        SCOPED_TRACE(p.name);
        for (const bool downloaded : {false, true}) {
            SCOPED_TRACE(downloaded ? "downloaded" : "a file");
            watch.clear();
            QString reason;
            const QImage image = downloaded ? read_picture_data(p.bytes, &reason)
                                            : read_picture(root.write(QString::fromLatin1(p.file), p.bytes), &reason);
            EXPECT_TRUE(image.isNull());
            EXPECT_TRUE(reason.contains("cannot fill 8000 x 8000")) << reason.toStdString();
            EXPECT_TRUE(watch.sizes().empty()) << "a buffer of " << watch.sizes().front().width() << " x "
                                               << watch.sizes().front().height() << " was made";
        }
    }
}

QByteArray saved_as(const QImage& image, const char* format, int quality = -1, int compression = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return image;
}

QByteArray progressive_jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(0);
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

struct Peak {
    qint64 largest = -1;  // the largest allocation, in bytes
    QString outcome;      // "read: W x H" or "refused: why"
};

// The file read by a process of its own that watches its allocator (see
// picture_peak_main.cpp).
Peak picture_peak(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral(PICTURE_PEAK_PATH), {path});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Peak peak;
    for (const QString& line :
         QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("largest: ")))
            peak.largest = line.mid(9).toLongLong();
        else
            peak.outcome = line;
    }
    return peak;
}

// What each hostile file costs, measured at the allocator while it is read,
// whichever code allocates (an icon's reader decoding the PNG inside, the
// X bitmap reader telling its size): nothing near the smallest buffer its
// claim needs (8000 x 8000 pixels of one bit: 8 MB). A genuine picture's
// buffer is seen by the same measure.
TEST(PictureClaims, HostileFilesCostNoAllocationNearTheirClaim)
{
    TempRoot root;
    for (const HostilePicture& p : hostile_pictures()) {
        SCOPED_TRACE(p.name);
        const Peak peak = picture_peak(root.write(QString::fromLatin1(p.file), p.bytes));
        ASSERT_GE(peak.largest, 0) << "the reading process did not report";
        EXPECT_LT(peak.largest, 1024 * 1024) << peak.outcome.toStdString();
        EXPECT_TRUE(peak.outcome.contains("cannot fill 8000 x 8000")) << peak.outcome.toStdString();
    }
    const Peak genuine =
        picture_peak(root.write(QStringLiteral("genuine.png"), saved_as(gradient({1000, 800}), "PNG")));
    EXPECT_EQ(genuine.outcome, QStringLiteral("read: 1000 x 800"));
    EXPECT_GE(genuine.largest, qint64{1000} * 800 * 4);
}

// Genuine pictures of one colour, which their encoders compress about as
// far as the format allows (a PNG's deflate stream near its 1032 bytes for
// one): every one opens whole.
TEST(PictureClaims, GenuineLargePicturesThatCompressFarStillOpen)
{
    const QSize size(2000, 1500);
    QImage white(size, QImage::Format_RGB32);
    white.fill(Qt::white);
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
        QRgb colour;
    } cases[] = {
        {"PNG, most compressed", "a.png", saved_as(white, "PNG", 0), qRgb(255, 255, 255)},
        {"PNG of one bit a pixel", "a.png", saved_as(white.convertToFormat(QImage::Format_Mono), "PNG", 0),
         qRgb(255, 255, 255)},
        {"GIF", "a.gif", flat_gif(size), qRgb(255, 255, 255)},
        {"RLE8 bitmap", "a.bmp", flat_rle_bmp(size, 8), qRgb(255, 255, 255)},
        {"RLE4 bitmap", "a.bmp", flat_rle_bmp(size, 4), qRgb(255, 255, 255)},
        {"TIFF, LZW", "a.tif", saved_as(white, "TIFF", -1, 1), qRgb(255, 255, 255)},
        {"TIFF, PackBits", "a.tif", rgb_tiff(size, 32773, packbits_rows(size, '\x40')), qRgb(0x40, 0x40, 0x40)},
        {"JPEG", "a.jpg", saved_as(white, "JPEG", 0), qRgb(255, 255, 255)},
        {"JPEG, progressive", "a.jpg", progressive_jpeg(white), qRgb(255, 255, 255)},
    };
    TempRoot root;
    BufferWatch watch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.bytes.size());
        watch.clear();
        QString reason;
        const QImage image = read_picture(root.write(QString::fromLatin1(c.file), c.bytes), &reason);
        EXPECT_EQ(image.size(), size) << reason.toStdString();
        if (image.size() != size)
            continue;
        EXPECT_EQ(image.pixel(0, 0), c.colour);
        EXPECT_EQ(image.pixel(size.width() - 1, size.height() - 1), c.colour);
        EXPECT_EQ(image.pixel(size.width() / 2, size.height() / 2), c.colour);
        EXPECT_NE(std::find(watch.sizes().begin(), watch.sizes().end(), size), watch.sizes().end());
    }
}

// Icons, and pictures written as C source, as their writers make them:
// an Apple icon holds a PNG file, which is judged as one.
TEST(PictureClaims, GenuineIconsAndSourcePicturesStillOpen)
{
    const struct {
        const char* name;
        const char* file;
        const char* format;
        QSize size;
    } cases[] = {
        {"Apple icon", "a.icns", "ICNS", {256, 256}},
        {"Windows icon", "a.ico", "ICO", {64, 64}},
        {"X pixmap", "a.xpm", "XPM", {300, 200}},
        {"X bitmap", "a.xbm", "XBM", {300, 200}},
    };
    TempRoot root;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = gradient(c.size);
        QString reason;
        const QImage image =
            read_picture(root.write(QString::fromLatin1(c.file), saved_as(picture, c.format)), &reason);
        EXPECT_EQ(image.size(), c.size) << reason.toStdString();
    }
}

// An RLE8 bitmap of 300 x 200: rows of runs, each row ended by its own
// code, the bitmap ended. What the runs paint decides, and a row's end
// reaches the rest of its row; pixels passed over by a move are blank.
TEST(PictureClaims, RunLengthBitmapIsReadOnlyWhenItsRunsReachEveryPixel)
{
    const QByteArray end_row = QByteArray::fromHex("0000");
    const QByteArray end_bitmap = QByteArray::fromHex("0001");
    const auto rows = [&](const QByteArray& row, int count) { return (row + end_row).repeated(count); };
    const QByteArray full = QByteArray::fromHex("ff01") + QByteArray::fromHex("2d01");  // 255 + 45 pixels
    const QByteArray half = QByteArray::fromHex("9601");                                // 150 pixels
    const QByteArray short_one = QByteArray::fromHex("ff01") + QByteArray::fromHex("2c01");
    const QByteArray stored = QByteArray::fromHex("ff01") + QByteArray::fromHex("002d") + QByteArray(45, '\x01') +
                              QByteArray(1, '\0');  // 45 stored, padded to even
    const struct {
        const char* name;
        QByteArray runs;
        bool read;
    } cases[] = {
        {"every row painted", rows(full, 200) + end_bitmap, true},
        {"runs going on past each row's end (they paint nothing there)", full.repeated(200) + end_bitmap, false},
        {"runs and stored pixels", rows(stored, 200) + end_bitmap, true},
        {"half of each row, its end reaching the rest", rows(half, 200) + end_bitmap, true},
        {"the last row a pixel short", rows(full, 199) + short_one + end_bitmap, false},
        {"the last row missing", rows(full, 199) + end_bitmap, false},
        {"no runs at all", end_bitmap, false},
        {"a move passing over the last row",
         rows(full, 199) + QByteArray::fromHex("0002ff00") + QByteArray::fromHex("00020001") + end_bitmap, false},
    };
    TempRoot root;
    BufferWatch watch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watch.clear();
        QByteArray file = "BM";
        file += le32(62 + c.runs.size()) + le32(0) + le32(62);
        file += le32(40) + le32(300) + le32(200) + le16(1) + le16(8) + le32(1) + le32(c.runs.size()) + le32(2835) +
                le32(2835) + le32(2) + le32(0) + QByteArray::fromHex("00000000ffffff00") + c.runs;
        QString reason;
        const QImage image = read_picture(root.write(QStringLiteral("a.bmp"), file), &reason);
        EXPECT_EQ(!image.isNull(), c.read) << reason.toStdString();
        if (c.read) {
            EXPECT_EQ(image.size(), QSize(300, 200));
            EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        } else {
            EXPECT_TRUE(reason.contains("cannot fill 300 x 200")) << reason.toStdString();
            EXPECT_TRUE(watch.sizes().empty());
        }
    }
}

// A TIFF strip stored as it is holds every byte of the picture or is
// refused; one packed by PackBits or LZW reaches as far as its method can.
TEST(PictureClaims, TiffStripsAreJudgedByWhatTheirMethodCanReach)
{
    const QSize size(300, 200);
    const qsizetype bytes = qsizetype{300} * 200 * 3;
    const struct {
        const char* name;
        QByteArray file;
        bool read;
    } cases[] = {
        {"stored, every byte", rgb_tiff(size, 1, QByteArray(bytes, '\x40')), true},
        {"stored, a byte short", rgb_tiff(size, 1, QByteArray(bytes - 1, '\x40')), false},
        {"stored, its length told but the file cut", rgb_tiff(size, 1, QByteArray(bytes, '\x40')).chopped(1), false},
        {"PackBits, every row", rgb_tiff(size, 32773, packbits_rows(size, '\x40')), true},
        // Four luma samples and the two chroma of each 2 x 2 pixels.
        {"stored luma and chroma, the chroma at a quarter",
         rgb_tiff(size, 1, QByteArray::fromHex("808080808080").repeated(qsizetype{150} * 100), 6), true},
        {"stored luma and chroma, half of them",
         rgb_tiff(size, 1, QByteArray::fromHex("808080808080").repeated(qsizetype{150} * 50), 6), false},
        {"PackBits, a quarter of the rows", rgb_tiff(size, 32773, packbits_rows(QSize(300, 50), '\x40')), false},
        {"LZW of a real writer", saved_as(gradient(size), "TIFF", -1, 1), true},
    };
    TempRoot root;
    BufferWatch watch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watch.clear();
        QString reason;
        const QImage image = read_picture(root.write(QStringLiteral("a.tif"), c.file), &reason);
        EXPECT_EQ(!image.isNull(), c.read) << reason.toStdString();
        if (!c.read) {
            EXPECT_TRUE(reason.contains("cannot fill 300 x 200")) << reason.toStdString();
            EXPECT_TRUE(watch.sizes().empty());
        }
    }
}

}  // namespace
