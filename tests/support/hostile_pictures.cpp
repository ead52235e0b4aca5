#include "support/hostile_pictures.h"

#include "support/test_bytes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

namespace {

std::uint32_t png_crc(const QByteArray& bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char ch : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

// A zlib stream of the bytes (qCompress's, without its length in front).
QByteArray zlib_stream(const QByteArray& raw)
{
    return qCompress(raw, 9).mid(4);
}

QByteArray gif_head(int width, int height)
{
    // Two global colours, then the frame's descriptor: at 0,0, no local
    // table, not interlaced.
    return QByteArray("GIF89a") + le16(width) + le16(height) + QByteArray::fromHex("800000000000ffffff") + "," +
           le16(0) + le16(0) + le16(width) + le16(height) + QByteArray(1, '\0');
}

QByteArray bmp_rle_head(int width, int height, int bits, qint64 data_size)
{
    const int colours = 2;
    const qint64 offset = 14 + 40 + colours * 4;
    QByteArray b = "BM";
    b += le32(offset + data_size) + le32(0) + le32(offset);
    b += le32(40) + le32(width) + le32(height) + le16(1) + le16(bits) + le32(bits == 8 ? 1 : 2) + le32(data_size) +
         le32(2835) + le32(2835) + le32(colours) + le32(0);
    b += QByteArray::fromHex("00000000ffffff00");
    return b;
}

QByteArray tiff(int width, int height, int compression, const QByteArray& data, int photometric = 2)
{
    struct Entry {
        int tag;
        int type;  // 3 short, 4 long
        qint64 count;
        qint64 value;
    };
    constexpr int k_entries = 10;
    const qint64 ifd_end = 8 + 2 + k_entries * 12 + 4;
    const qint64 bits_at = ifd_end;
    const qint64 data_at = bits_at + 6;
    const Entry entries[k_entries] = {
        {256, 4, 1, width},       {257, 4, 1, height},  {258, 3, 3, bits_at}, {259, 3, 1, compression},
        {262, 3, 1, photometric}, {273, 4, 1, data_at}, {277, 3, 1, 3},       {278, 4, 1, height},
        {279, 4, 1, data.size()}, {284, 3, 1, 1},
    };
    QByteArray b = QByteArray("II*\0", 4) + le32(8) + le16(k_entries);
    for (const Entry& e : entries) {
        b += le16(e.tag) + le16(e.type) + le32(e.count);
        b += e.type == 3 && e.count == 1 ? le16(int(e.value)) + le16(0) : le32(e.value);
    }
    b += le32(0);
    b += le16(8) + le16(8) + le16(8);
    return b + data;
}

// Codes of a variable width, least significant bit first.
class GifBits {
public:
    void put(int code, int width)
    {
        m_acc |= std::uint32_t(code) << m_fill;
        m_fill += width;
        while (m_fill >= 8) {
            m_out += char(m_acc & 0xFFU);
            m_acc >>= 8;
            m_fill -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_fill > 0)
            m_out += char(m_acc & 0xFFU);
        return m_out;
    }

private:
    QByteArray m_out;
    std::uint32_t m_acc = 0;
    int m_fill = 0;
};

}  // namespace

QByteArray rgb_tiff(QSize size, int compression, const QByteArray& strip, int photometric)
{
    return tiff(size.width(), size.height(), compression, strip, photometric);
}

QByteArray packbits_rows(QSize size, char value)
{
    QByteArray row;
    for (int left = size.width() * 3; left > 0; left -= 128)
        row += char(1 - std::min(left, 128)) + QByteArray(1, value);
    return row.repeated(size.height());
}

QByteArray png_chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    return be32(quint32(data.size())) + typed + be32(png_crc(typed));
}

std::vector<HostilePicture> hostile_pictures()
{
    const QSize claimed(8000, 8000);
    std::vector<HostilePicture> out;
    // Clear, pixel 0, end: a frame of one pixel in four bytes.
    out.push_back({"GIF, one 8000 x 8000 frame of 4 bytes of LZW", "frame.gif",
                   gif_head(8000, 8000) + QByteArray::fromHex("02044401000000") + ";", claimed});
    // Runs of 255 pixels, then the end of the bitmap: 120,000 pixels.
    const QByteArray rle_runs = QByteArray::fromHex("ff01").repeated(470) + QByteArray::fromHex("0001");
    out.push_back(
        {"RLE8 bitmap of 1 KB", "runs8.bmp", bmp_rle_head(8000, 8000, 8, rle_runs.size()) + rle_runs, claimed});
    out.push_back(
        {"RLE4 bitmap of 1 KB", "runs4.bmp", bmp_rle_head(8000, 8000, 4, rle_runs.size()) + rle_runs, claimed});
    const QByteArray ihdr = be32(8000) + be32(8000) + QByteArray::fromHex("0806000000");
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + png_chunk("IHDR", ihdr) +
                           png_chunk("IDAT", zlib_stream(QByteArray(100, '\0'))) + png_chunk("IEND", {});
    out.push_back({"PNG of 69 bytes", "deflated.png", png, claimed});
    // The same PNG as the one picture of a Windows icon (its directory
    // tells 256 x 256) and of an Apple icon.
    out.push_back(
        {"Windows icon holding that PNG", "inner.ico",
         le16(0) + le16(1) + le16(1) + QByteArray(4, '\0') + le16(1) + le16(32) + le32(png.size()) + le32(22) + png,
         claimed});
    out.push_back({"Apple icon holding that PNG", "apple-icon.png",
                   QByteArray("icns") + be32(quint32(16 + png.size())) + "ic10" + be32(quint32(8 + png.size())) + png,
                   claimed});
    // An animation of an 8000 x 8000 frame and no layer at all.
    out.push_back({"MNG of no layer", "animation.png",
                   QByteArray::fromHex("8a4d4e470d0a1a0a") +
                       png_chunk("MHDR", be32(8000) + be32(8000) + be32(1) + QByteArray(16, '\0')) +
                       png_chunk("MEND", {}),
                   claimed});
    out.push_back({"XPM of one pixel's characters", "pixmap.png",
                   "/* XPM */\nstatic char *x[] = {\n\"8000 8000 1 1\",\n\"a c #ffffff\",\n\"aaaa\"\n};\n", claimed});
    out.push_back({"XBM of one byte", "bitmap.png",
                   "#define x_width 8000\n#define x_height 8000\nstatic char x_bits[] = {\n0x00 };\n", claimed});
    out.push_back(
        {"TIFF, one LZW strip", "lzw.tif", tiff(8000, 8000, 5, QByteArray::fromHex("8000202000000000")), claimed});
    out.push_back({"TIFF, one PackBits strip", "packbits.tif",
                   tiff(8000, 8000, 32773, QByteArray::fromHex("8100").repeated(4)), claimed});
    out.push_back({"TIFF, one short strip", "short.tif", tiff(8000, 8000, 1, QByteArray(16, '\x40')), claimed});
    // A JPEG of 16 x 16 pixels whose frame header says 8000 x 8000.
    QByteArray jpeg = jpeg_bytes(QSize(16, 16), Qt::white);
    const qsizetype frame = jpeg.indexOf(QByteArray::fromHex("ffc0"));
    jpeg.replace(frame + 5, 4, be16(8000) + be16(8000));
    out.push_back({"JPEG of a few hundred bytes", "frame.jpg", jpeg, claimed});
    return out;
}

QByteArray flat_gif(QSize size)
{
    constexpr int k_min_code = 2;
    constexpr int k_clear = 1 << k_min_code;
    constexpr int k_end = k_clear + 1;
    GifBits bits;
    int width = k_min_code + 1;
    int next = k_end + 1;
    // The strings of pixel 1 are the only ones made: the table holds each
    // length once, so the entry of a run's length is all a run needs.
    std::map<qint64, int> runs;
    bits.put(k_clear, width);
    qint64 left = qint64(size.width()) * size.height();
    qint64 known = 1;  // the longest run with an entry (1: the colour itself)
    const auto code_of = [&](qint64 length) { return length == 1 ? 1 : runs.at(length); };
    while (left > 0) {
        const qint64 length = std::min(left, known);
        bits.put(code_of(length), width);
        left -= length;
        if (left > 0 && next < 4096) {
            // The next string: this one and the next pixel, 1.
            // The width grows after the code that used the last value of
            // the old one, as the decoder's table is a code behind.
            runs[length + 1] = next++;
            known = std::max(known, length + 1);
            if (next == (1 << width) + 1 && width < 12)
                ++width;
        } else if (left > 0) {
            bits.put(k_clear, width);
            width = k_min_code + 1;
            next = k_end + 1;
            runs.clear();
            known = 1;
        }
    }
    bits.put(k_end, width);
    const QByteArray data = bits.finish();
    QByteArray blocks;
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        blocks += char(block.size());
        blocks += block;
    }
    return gif_head(size.width(), size.height()) + char(k_min_code) + blocks + QByteArray(1, '\0') + ";";
}

QByteArray flat_rle_bmp(QSize size, int bits)
{
    QByteArray data;
    for (int y = 0; y < size.height(); ++y) {
        for (int left = size.width(); left > 0; left -= 255)
            data += char(std::min(left, 255)) + QByteArray(1, bits == 8 ? '\x01' : '\x11');
        data += QByteArray::fromHex("0000");
    }
    data += QByteArray::fromHex("0001");
    return bmp_rle_head(size.width(), size.height(), bits, data.size()) + data;
}
