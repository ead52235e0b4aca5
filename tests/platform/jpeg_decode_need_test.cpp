// JPEG files whose decode would take more memory than the picture limit
// allows, counted as the platform's decoder lays it out: the picture, every
// block's coefficients for a progressive or multi-scan frame, its rows. And
// arithmetic-coded JPEGs, whose data cannot bound the size they claim (the
// decoder reads zeros once the data ends): a header of about a hundred
// bytes that claims 8000 x 8000 pixels is refused before any buffer is made,
// with the memory it needs and the limit in the reason, while arithmetic-
// coded pictures of an ordinary size still open.

#include "platform/gui/picture_codecs.h"
#include "platform/gui/picture_decode.h"
#include "platform/gui/picture_reader.h"
#include "platform/picture_peak_run.h"
#include "support/temp_root.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A JPEG of one quantisation table, a frame header (frame_marker: 0xC0
// sequential, 0xC2 progressive, 0xC9 and 0xCA the same arithmetic-coded),
// one scan over the first scanned of its components (the DC values alone
// in a progressive frame) with data, and the end. sampling holds each
// component's factors, horizontal in the high nibble.
QByteArray frame_only_jpeg(int frame_marker, QSize size, const std::vector<int>& sampling, int scanned,
                           const QByteArray& data)
{
    const auto segment = [](int marker, const QByteArray& body) {
        return QByteArray(1, '\xff') + char(marker) + be16(int(body.size()) + 2) + body;
    };
    QByteArray frame = QByteArray(1, '\x08') + be16(size.height()) + be16(size.width()) + char(sampling.size());
    for (std::size_t c = 0; c < sampling.size(); ++c)
        frame += QByteArray(1, char(c + 1)) + char(sampling[c]) + '\0';
    QByteArray scan(1, char(scanned));
    for (int c = 0; c < scanned; ++c)
        scan += QByteArray(1, char(c + 1)) + '\0';
    const bool progressive = (frame_marker & 0x03) == 0x02;
    scan += QByteArray(1, '\0') + char(progressive ? 0 : 63) + '\0';
    return QByteArray::fromHex("ffd8") + segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01')) +
           segment(frame_marker, frame) + segment(0xDA, scan) + data + QByteArray::fromHex("ffd9");
}

const std::vector<int> k_full_colour = {0x11, 0x11, 0x11};
const std::vector<int> k_quartered_chroma = {0x22, 0x11, 0x11};

// A lossless WebP file of one colour: every one of its five prefix codes
// holds a single symbol, so its pixels take no bits at all (28 bytes for
// any size).
QByteArray one_colour_webp(QSize size)
{
    quint64 bits = 0;
    int used = 0;
    const auto put = [&](quint64 value, int count) {
        bits |= value << used;
        used += count;
    };
    put(0x2F, 8);  // the lossless signature
    put(quint64(size.width() - 1), 14);
    put(quint64(size.height() - 1), 14);
    put(0, 4);  // no alpha, version 0
    put(0, 3);  // no transform, no colour cache, no meta codes
    for (int code = 0; code < 5; ++code)
        put(1, 4);  // a simple code of one symbol, 0, in one bit
    QByteArray data;
    for (int at = 0; at < used; at += 8)
        data += char((bits >> at) & 0xFF);
    if (data.size() % 2 != 0)
        data += '\0';
    const QByteArray chunk = QByteArray("VP8L") + le32(data.size()) + data;
    return QByteArray("RIFF") + le32(4 + chunk.size()) + "WEBP" + chunk;
}

// Written by libjpeg with arithmetic coding at quality 100: 16 x 8 grey
// pixels, the left half black and the right half white; one sequential
// (0xC9), one progressive (0xCA) in six scans.
const QByteArray k_arithmetic_sequential = QByteArray::fromHex(
    "ffd8ffdb004300010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101"
    "01010101010101010101010101010101010101ffc9000b080008001001011100ffcc000600101005ffda0008010100003f00ff00"
    "f85ea0c0ffd9");
const QByteArray k_arithmetic_progressive = QByteArray::fromHex(
    "ffd8ffdb004300010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101"
    "01010101010101010101010101010101010101ffca000b080008001001011100ffcc00040010ffda0008010100000001ff00f08d"
    "6cffcc00041005ffda0008010100010502c0ffcc00041005ffda0008010100063f02c0ffcc00041005ffda0008010100013f21c0"
    "ffda000801010000001080ffcc00041005ffda0008010100013f10c0ffd9");

class NeedBufferWatch {
public:
    NeedBufferWatch()
    {
        set_picture_buffer_watch([this](QSize size) { m_sizes.push_back(size); });
    }
    ~NeedBufferWatch() { set_picture_buffer_watch({}); }
    NeedBufferWatch(const NeedBufferWatch&) = delete;
    NeedBufferWatch& operator=(const NeedBufferWatch&) = delete;
    bool made(QSize size) const { return std::find(m_sizes.begin(), m_sizes.end(), size) != m_sizes.end(); }
    void clear() { m_sizes.clear(); }

private:
    std::vector<QSize> m_sizes;
};

TEST(JpegDecodeNeed, FramesWhoseDecodeExceedsTheirLimitAreRefusedBeforeAnyBufferWithTheNeedAndTheLimit)
{
    const QSize huge(8000, 8000);
    const QString unbounded = QStringLiteral(", the limit is 8 MB for a picture whose data cannot bound its size");
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize claimed;
        QString reason;  // what the refusal says, in full
    } cases[] = {
        // 122 bytes each: the decoder would make the picture and, for the
        // progressive one, 366 MB of coefficients beside it.
        {"arithmetic sequential, 8000 x 8000", frame_only_jpeg(0xC9, huge, k_full_colour, 3, QByteArray(16, '\0')),
         huge, "arithmetic-coded JPEG picture too large to decode (8000 x 8000): it needs 245 MB" + unbounded},
        {"arithmetic progressive, 8000 x 8000", frame_only_jpeg(0xCA, huge, k_full_colour, 3, QByteArray(16, '\0')),
         huge, "arithmetic-coded JPEG picture too large to decode (8000 x 8000): it needs 611 MB" + unbounded},
        {"arithmetic sequential, a megabyte over its limit",
         frame_only_jpeg(0xC9, {1500, 1500}, k_full_colour, 3, QByteArray(16, '\0')),
         {1500, 1500},
         "arithmetic-coded JPEG picture too large to decode (1500 x 1500): it needs 9 MB" + unbounded},
        // Huffman-coded, with DC data enough to reach every block: the
        // picture fits the limit, the coefficients beside it do not.
        {"progressive, chroma quartered", frame_only_jpeg(0xC2, huge, k_quartered_chroma, 3, QByteArray(32000, 'U')),
         huge, "JPEG picture too large to decode (8000 x 8000): it needs 428 MB, the limit is 256 MB"},
        {"progressive, full colour", frame_only_jpeg(0xC2, huge, k_full_colour, 3, QByteArray(126000, 'U')), huge,
         "JPEG picture too large to decode (8000 x 8000): it needs 611 MB, the limit is 256 MB"},
        {"sequential, its first scan one component of three",
         frame_only_jpeg(0xC0, huge, k_full_colour, 1, QByteArray(126000, 'U')), huge,
         "JPEG picture too large to decode (8000 x 8000): it needs 611 MB, the limit is 256 MB"},
        // libwebp decodes a lossless frame into a picture of its own first.
        {"lossless WebP of 28 bytes", one_colour_webp(huge), huge,
         "WebP picture too large to decode (8000 x 8000): it needs 490 MB, the limit is 256 MB"},
    };
    TempRoot root;
    NeedBufferWatch watch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool downloaded : {false, true}) {
            SCOPED_TRACE(downloaded ? "downloaded" : "a file");
            watch.clear();
            QString reason;
            const QImage image = downloaded ? read_picture_data(c.bytes, &reason)
                                            : read_picture(root.write(QStringLiteral("frame.jpg"), c.bytes), &reason);
            EXPECT_TRUE(image.isNull());
            EXPECT_EQ(reason, c.reason);
            EXPECT_FALSE(watch.made(c.claimed)) << "a buffer of the claimed size was made";
        }
    }
}

TEST(JpegDecodeNeed, ArithmeticCodedPicturesOfAnOrdinarySizeOpen)
{
    TempRoot root;
    NeedBufferWatch watch;
    // What libjpeg wrote reads back as it was: black on the left, white on
    // the right.
    for (const auto& [name, bytes] :
         {std::pair{"sequential", k_arithmetic_sequential}, std::pair{"progressive", k_arithmetic_progressive}}) {
        SCOPED_TRACE(name);
        QString reason;
        const QImage image = read_picture(root.write(QStringLiteral("written.jpg"), bytes), &reason);
        ASSERT_EQ(image.size(), QSize(16, 8)) << reason.toStdString();
        for (const int y : {0, 7}) {
            EXPECT_LE(qGray(image.pixel(1, y)), 2) << y;
            EXPECT_GE(qGray(image.pixel(14, y)), 253) << y;
        }
    }
    // A frame of no data decodes (the decoder reads zeros): one within the
    // limit opens at its size, its buffer made.
    const QSize within(1400, 1400);
    watch.clear();
    QString reason;
    const QImage flat = read_picture_data(frame_only_jpeg(0xC9, within, k_full_colour, 3, {}), &reason);
    EXPECT_EQ(flat.size(), within) << reason.toStdString();
    EXPECT_TRUE(watch.made(within));
}

// WebP files are held by the picture limit alone: a lossless one whose
// decode fits opens, however few its bytes.
TEST(JpegDecodeNeed, LosslessWebpWhoseDecodeFitsTheLimitOpens)
{
    const QSize size(3000, 2000);
    QString reason;
    const QImage image = read_picture_data(one_colour_webp(size), &reason);
    ASSERT_EQ(image.size(), size) << reason.toStdString();
    EXPECT_EQ(image.pixel(2999, 1999), qRgb(0, 0, 0));
}

// The caller's limit holds for arithmetic-coded pictures when it is the
// lower one, and a decode needing exactly the limit is read.
TEST(JpegDecodeNeed, TheLowerOfTheCallersLimitAndTheUnboundedOneHolds)
{
    const qint64 need = jpeg_decode_need(k_arithmetic_progressive).bytes;
    for (const qint64 limit : {need - 1, need}) {
        SCOPED_TRACE(limit);
        QBuffer buffer;
        buffer.setData(k_arithmetic_progressive);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        QSize own;
        QString reason;
        const QImage image = decode_with_reader(reader, k_arithmetic_progressive, {}, own, reason, limit);
        EXPECT_EQ(image.isNull(), limit < need) << reason.toStdString();
        if (limit < need)
            EXPECT_TRUE(reason.startsWith(QStringLiteral("arithmetic-coded JPEG picture too large to decode (16 x 8)")))
                << reason.toStdString();
    }
}

QByteArray written_jpeg(QSize size, bool progressive)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(50);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// The need counted is what the decoder really takes: a progressive file
// costs its coefficients on top of its picture (28 MB here where the
// picture is 16), a sequential one little more than its picture. Measured
// by the resident memory of a process reading the file, which may hold a
// little more than the decode (the file's bytes, the allocator's slack, a
// sanitizer's shadow).
TEST(JpegDecodeNeed, TheNeedCountedIsWhatTheDecoderTakes)
{
    TempRoot root;
    const QSize size(2000, 2000);
    for (const bool progressive : {true, false}) {
        SCOPED_TRACE(progressive ? "progressive" : "sequential");
        const QByteArray bytes = written_jpeg(size, progressive);
        const qint64 need = jpeg_decode_need(bytes).bytes;
        QString outcome;
        const qint64 grown = resident_rise_reading(root.write(QStringLiteral("written.jpg"), bytes), outcome);
        ASSERT_GE(grown, 0) << "the reading process did not report";
        EXPECT_EQ(outcome, QStringLiteral("read: 2000 x 2000"));
        EXPECT_LE(grown, need + need / 8 + bytes.size() + qint64{2} * 1024 * 1024) << "need " << need;
        EXPECT_GE(grown, need * 8 / 10) << "need " << need;
    }
}

}  // namespace
