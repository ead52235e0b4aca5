#include "platform/gui/picture_codecs.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using u8 = std::uint8_t;

template <typename T>
T fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return T();
}

u8 byte_at(const QByteArray& b, qsizetype at)
{
    return static_cast<u8>(b.at(at));
}

quint32 le16(const QByteArray& b, qsizetype at)
{
    return quint32(byte_at(b, at)) | quint32(byte_at(b, at + 1)) << 8;
}

quint32 be16(const QByteArray& b, qsizetype at)
{
    return quint32(byte_at(b, at)) << 8 | quint32(byte_at(b, at + 1));
}

quint32 be32(const QByteArray& b, qsizetype at)
{
    return be16(b, at) << 16 | be16(b, at + 2);
}

void put_le16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put_be16(QByteArray& b, quint32 v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

void put_be32(QByteArray& b, quint32 v)
{
    put_be16(b, v >> 16);
    put_be16(b, v & 0xFFFF);
}

bool fits(qint64 width, qint64 height, qint64 max_bytes)
{
    return width > 0 && height > 0 && width * height * 4 <= max_bytes;
}

QString too_large(qint64 width, qint64 height)
{
    return QStringLiteral("picture too large (%1 x %2)").arg(width).arg(height);
}

// what: the failure as the format's decoder names it.
QString data_short(const QString& what, qint64 width, qint64 height)
{
    return QStringLiteral("%1: its data cannot fill %2 x %3 pixels").arg(what).arg(width).arg(height);
}

quint32 le32(const QByteArray& b, qsizetype at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

// a x b for counts that cannot be negative, held at the largest value
// instead of overflowing.
qint64 held_product(qint64 a, qint64 b)
{
    constexpr qint64 k_most = std::numeric_limits<qint64>::max();
    return a != 0 && b > k_most / a ? k_most : a * b;
}

qint64 held_sum(qint64 a, qint64 b)
{
    constexpr qint64 k_most = std::numeric_limits<qint64>::max();
    return b > k_most - a ? k_most : a + b;
}

// The most pixels (or bytes) LZW data of the given length can stand for,
// its codes at least least_bits wide: after a clear code the k-th code
// stands for at most k of them (each new string is an older one and one
// more), and none for more than the table's 4096 entries hold.
qint64 lzw_reach(qint64 data_bytes, int least_bits)
{
    constexpr qint64 k_longest = 4096;
    const qint64 codes = data_bytes * 8 / least_bits;
    if (codes <= k_longest)
        return codes * (codes + 1) / 2;
    return held_sum(k_longest * (k_longest + 1) / 2, held_product(codes - k_longest, k_longest));
}

// Deflate's longest run (258 bytes) in its shortest code (two bits, a
// length and a distance of one bit each): no stream gives more bytes than
// this many for each of its own.
constexpr qint64 k_deflate_most = 1032;

std::function<void(QSize)>& buffer_watch()
{
    static std::function<void(QSize)> watch;
    return watch;
}

// ---------------------------------------------------------------- Targa

constexpr qsizetype k_tga_header = 18;
constexpr qsizetype k_tga_footer = 26;
constexpr char k_tga_signature[] = "TRUEVISION-XFILE.";  // with its NUL, the footer's last 18 bytes

// The header: identification length, colour map kind, picture kind, the map's
// first entry, length and entry bits, origin, width, height, bits per pixel,
// descriptor; little-endian. Kinds 1 to 3 are stored as they are (mapped,
// true colour, grey), 9 to 11 the same run-length encoded: a packet byte
// whose top bit means one pixel repeated, else that many pixels as they are,
// (low seven bits) + 1 times.
QString targa_shortfall(const QByteArray& b)
{
    if (b.size() < k_tga_header)
        return {};
    const qint64 id_length = byte_at(b, 0);
    const int map_kind = byte_at(b, 1);
    const int kind = byte_at(b, 2);
    const qint64 map_length = le16(b, 5);
    const qint64 map_bits = byte_at(b, 7);
    const qint64 width = le16(b, 12);
    const qint64 height = le16(b, 14);
    const qint64 depth = (qint64(byte_at(b, 16)) + 7) / 8;
    const bool packed = kind >= 9 && kind <= 11;
    if ((kind < 1 || kind > 3) && !packed)
        return {};
    qint64 at = k_tga_header + id_length + (map_kind == 1 ? map_length * ((map_bits + 7) / 8) : 0);
    qint64 end = b.size();
    // The 2.0 footer is no pixel data.
    if (b.endsWith(QByteArray(k_tga_signature, sizeof k_tga_signature)))
        end -= k_tga_footer;
    // Told before the platform's reader steps, a byte at a time, over a map
    // the file does not hold (seconds for a long one) to find no picture.
    if (width == 0 || height == 0)
        return QStringLiteral("Targa file of no pixels (%1 x %2)").arg(width).arg(height);
    if (at > end)
        return data_short(QStringLiteral("Targa file too short"), width, height);
    if (depth == 0)
        return {};
    const qint64 pixels = width * height;
    if (!packed)
        return at + pixels * depth > end ? data_short(QStringLiteral("Targa file too short"), width, height)
                                         : QString();
    // Counting the packets costs no more than the file's length.
    qint64 done = 0;
    while (done < pixels && at < end) {
        const u8 packet = byte_at(b, qsizetype(at++));
        const qint64 count = (packet & 0x7F) + 1;
        const qint64 stored = (packet & 0x80) != 0 ? depth : count * depth;
        if (at + stored > end)
            break;
        at += stored;
        done += count;
    }
    return done < pixels ? data_short(QStringLiteral("Targa file too short"), width, height) : QString();
}

// ------------------------------------------------------------------ BMP

// The pixels a run-length bitmap's data paints, from the data offset on:
// pairs of a count and a colour (8 bits: one index; 4 bits: two that
// alternate), or a 0 and an escape: 0 ends the row (what is left of it
// counts as reached), 1 ends the bitmap, 2 moves by the next two bytes
// (the pixels passed over are blank, not data), 3 and more are that many
// pixels stored as they are, padded to an even length. A run reaches no
// further than its row's end.
qint64 bmp_runs_reach(const QByteArray& b, qint64 at, qint64 width, qint64 height, int bits)
{
    qint64 reached = 0;
    qint64 x = 0;
    qint64 y = 0;
    const qint64 end = b.size();
    while (at + 2 <= end && y < height) {
        const qint64 count = byte_at(b, qsizetype(at));
        const u8 second = byte_at(b, qsizetype(at + 1));
        at += 2;
        if (count > 0) {
            reached += std::clamp(width - x, qint64{0}, count);
            x += count;
            continue;
        }
        if (second == 0) {
            reached += std::max(qint64{0}, width - x);
            x = 0;
            ++y;
        } else if (second == 1) {
            break;
        } else if (second == 2) {
            if (at + 2 > end)
                break;
            x += byte_at(b, qsizetype(at));
            y += byte_at(b, qsizetype(at + 1));
            at += 2;
        } else {
            const qint64 stored = bits == 8 ? second : (qint64(second) + 1) / 2;
            if (at + stored > end)
                break;
            reached += std::clamp(width - x, qint64{0}, qint64{second});
            x += second;
            at += (stored + 1) / 2 * 2;
        }
    }
    return reached;
}

// A Windows bitmap stored as it is (no compression, or bit fields): rows of
// width x bits, each padded to 4 bytes, from the data offset on. A
// run-length one (8 or 4 bits) whose runs paint fewer pixels than it
// claims: a few hundred bytes of runs and the end of the bitmap would
// leave 8000 x 8000 pixels blank. Headers this does not know are not
// judged.
QString bmp_shortfall(const QByteArray& b)
{
    constexpr qsizetype k_file_header = 14;
    if (b.size() < k_file_header + 12 || !b.startsWith("BM"))
        return {};
    const qint64 offset = le32(b, 10);
    const quint32 info = le32(b, k_file_header);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bits = 0;
    quint32 compression = 0;
    if (info == 12) {
        width = le16(b, 18);
        height = le16(b, 20);
        bits = le16(b, 24);
    } else if (info >= 40 && b.size() >= k_file_header + 40) {
        width = qint32(le32(b, 18));
        height = qint32(le32(b, 22));
        bits = le16(b, 28);
        compression = le32(b, 30);
        if (compression != 0 && compression != 3 && !(compression == 1 && bits == 8) &&
            !(compression == 2 && bits == 4))
            return {};
    } else {
        return {};
    }
    height = height < 0 ? -height : height;
    if (width <= 0 || height == 0 || bits == 0)
        return {};
    if (compression == 1 || compression == 2)
        return bmp_runs_reach(b, offset, width, height, int(bits)) < width * height
                   ? data_short(QStringLiteral("BMP file's runs too short"), width, height)
                   : QString();
    const qint64 row = (width * bits + 31) / 32 * 4;
    return offset + row * height > b.size() ? data_short(QStringLiteral("BMP file too short"), width, height)
                                            : QString();
}

// ------------------------------------------------------------------ GIF

qsizetype gif_table_bytes(u8 flags)
{
    return (flags & 0x80) != 0 ? qsizetype(3) << ((flags & 0x07) + 1) : 0;
}

// Where the first image descriptor (0x2C) starts, after the header, the
// global colour table and any extensions (0x21) with their sub-blocks; -1
// when the file ends or holds another block first.
qsizetype gif_first_frame(const QByteArray& b)
{
    qsizetype at = 13 + gif_table_bytes(byte_at(b, 10));
    while (at < b.size()) {
        const u8 block = byte_at(b, at);
        if (block == 0x2C)
            return at;
        if (block != 0x21 || at + 2 > b.size())
            return -1;
        at += 2;
        while (at < b.size() && byte_at(b, at) != 0)
            at += 1 + byte_at(b, at);
        ++at;
    }
    return -1;
}

// The platform's reader makes the whole picture (the screen, or as far as
// the first frame reaches) and then decodes the first frame into it: the
// frame's LZW data must be able to stand for that many pixels. The frame
// is found as gif_picture_extent finds it; a file without one reaches
// nothing.
QString gif_shortfall(const QByteArray& b)
{
    if (b.size() < 13 || !b.startsWith("GIF8"))
        return {};
    const QSize extent = gif_picture_extent(b);
    qint64 reach = 0;
    qsizetype at = gif_first_frame(b);
    if (at >= 0 && at + 10 <= b.size()) {
        at += 10 + gif_table_bytes(byte_at(b, at + 9));
        if (at < b.size()) {
            const int code_bits = std::clamp(int(byte_at(b, at++)) + 1, 1, 12);
            qint64 data = 0;
            while (at < b.size() && byte_at(b, at) != 0) {
                const qsizetype length = byte_at(b, at);
                data += std::min<qint64>(length, b.size() - at - 1);
                at += 1 + length;
            }
            reach = lzw_reach(data, code_bits);
        }
    }
    const qint64 pixels = qint64(extent.width()) * extent.height();
    return reach < pixels
               ? data_short(QStringLiteral("GIF file's first frame too short"), extent.width(), extent.height())
               : QString();
}

// ------------------------------------------------------------------ PNG

// The picture's rows, unfiltered, must fit in what its deflated data (the
// IDAT chunks, as far as the file holds them) can give at most.
QString png_shortfall(const QByteArray& b)
{
    constexpr qsizetype k_signature = 8;
    if (b.size() < k_signature + 25 || !b.startsWith("\x89PNG\r\n\x1a\n") || b.mid(12, 4) != "IHDR")
        return {};
    const qint64 width = be32(b, 16);
    const qint64 height = be32(b, 20);
    const qint64 depth = byte_at(b, 24);
    qint64 channels = 0;
    switch (byte_at(b, 25)) {
    case 0:
    case 3:
        channels = 1;
        break;
    case 2:
        channels = 3;
        break;
    case 4:
        channels = 2;
        break;
    case 6:
        channels = 4;
        break;
    default:
        return {};
    }
    if (width == 0 || height == 0 || depth == 0)
        return {};
    qint64 deflated = 0;
    for (qint64 at = k_signature; at + 12 <= b.size();) {
        const qint64 length = std::min<qint64>(be32(b, qsizetype(at)), b.size() - at - 12);
        const QByteArray type = b.mid(qsizetype(at + 4), 4);
        if (type == "IDAT")
            deflated += length;
        if (type == "IEND")
            break;
        at += 12 + length;
    }
    const qint64 row = (width * channels * depth + 7) / 8;
    const qint64 reach = held_sum(held_product(deflated, k_deflate_most), k_deflate_most);
    return reach < held_product(row, height) ? data_short(QStringLiteral("PNG file too short"), width, height)
                                             : QString();
}

// ----------------------------------------------------------------- TIFF

// The first directory of a TIFF file (the one the platform's reader
// decodes): its pixels are stored in strips or tiles, each at an offset
// with a length, compressed by one method for all. What each can give at
// most, as far as the file holds it: stored, its own length; PackBits, 128
// bytes for each 2; LZW, as its codes can; deflate, its longest runs;
// JPEG, a bit at least for each block of 8 x 8 samples (up to 4 x 4 of
// them in a subsampled block); fax codings, a bit at least for each row.
// Compressions not named here are not judged.
class TiffDirectory {
public:
    explicit TiffDirectory(const QByteArray& b) : m_b(b), m_little(b.startsWith(QByteArray("II*\0", 4))) {}

    bool valid() const { return m_b.size() >= 8 && (m_little || m_b.startsWith(QByteArray("MM\0*", 4))); }

    quint32 u16(qint64 at) const
    {
        return at + 2 > m_b.size() ? 0 : m_little ? le16(m_b, qsizetype(at)) : be16(m_b, qsizetype(at));
    }
    quint32 u32(qint64 at) const
    {
        return at + 4 > m_b.size() ? 0 : m_little ? le32(m_b, qsizetype(at)) : be32(m_b, qsizetype(at));
    }

    // The entries: tag, type, count and where the values are (in the entry
    // when they fit in its four bytes).
    struct Entry {
        quint32 type = 0;
        qint64 count = 0;
        qint64 values = 0;
    };
    std::optional<Entry> entry(quint32 tag) const
    {
        const qint64 ifd = u32(4);
        const qint64 n = u16(ifd);
        for (qint64 i = 0; i < n && ifd + 2 + (i + 1) * 12 <= m_b.size(); ++i) {
            const qint64 e = ifd + 2 + i * 12;
            if (u16(e) != tag)
                continue;
            const quint32 type = u16(e + 2);
            const qint64 count = u32(e + 4);
            const qint64 size = type == 3 ? 2 : type == 4 ? 4 : 0;
            if (size == 0)
                return std::nullopt;
            return Entry{type, count, count * size <= 4 ? e + 8 : qint64(u32(e + 8))};
        }
        return std::nullopt;
    }
    qint64 value(const Entry& e, qint64 index) const
    {
        return e.type == 3 ? u16(e.values + index * 2) : u32(e.values + index * 4);
    }
    qint64 number(quint32 tag, qint64 otherwise) const
    {
        const std::optional<Entry> e = entry(tag);
        return e && e->count > 0 ? value(*e, 0) : otherwise;
    }

private:
    const QByteArray& m_b;
    bool m_little;
};

QString tiff_shortfall(const QByteArray& b)
{
    const TiffDirectory dir(b);
    if (!dir.valid())
        return {};
    const qint64 width = dir.number(256, 0);
    const qint64 height = dir.number(257, 0);
    const qint64 bits = dir.number(258, 1);
    const qint64 compression = dir.number(259, 1);
    const qint64 samples = dir.number(277, 1);
    const bool planes = dir.number(284, 1) == 2;
    if (width == 0 || height == 0 || bits == 0 || samples == 0 || bits > 64 || samples > 64)
        return {};
    // Colour as luma and chroma may store the chroma at a fraction of the
    // pixels: the luma alone is counted then.
    const bool luma_chroma = dir.number(262, 2) == 6;
    const qint64 counted = luma_chroma ? 1 : samples;
    const qint64 row = planes ? held_product((width * bits + 7) / 8, counted) : (width * counted * bits + 7) / 8;
    const bool tiled = dir.entry(324).has_value();
    const std::optional<TiffDirectory::Entry> offsets = dir.entry(tiled ? 324 : 273);
    const std::optional<TiffDirectory::Entry> counts = dir.entry(tiled ? 325 : 279);
    if (!offsets)
        return data_short(QStringLiteral("TIFF file without its pixels"), width, height);
    qint64 reach = 0;
    // Each offset and count lies in the file: their number is bounded by its
    // length.
    for (qint64 i = 0; i < offsets->count && offsets->values + i * 2 < b.size(); ++i) {
        const qint64 at = dir.value(*offsets, i);
        const qint64 told = counts && i < counts->count ? dir.value(*counts, i) : b.size();
        const qint64 held = std::clamp<qint64>(b.size() - at, 0, told);
        qint64 most = 0;
        switch (compression) {
        case 1:
            most = held;
            break;
        case 32773:
            most = held * 64;
            break;
        case 5:
            most = lzw_reach(held, 9);
            break;
        case 8:
        case 32946:
            most = held_sum(held_product(held, k_deflate_most), k_deflate_most);
            break;
        case 7:
            most = held_product(held, qint64{8} * 64 * 4);
            break;
        case 2:
        case 3:
        case 4:
        case 32771:
            most = held_product(held * 8, row);
            break;
        default:
            return {};
        }
        reach = held_sum(reach, most);
    }
    return reach < held_product(row, height) ? data_short(QStringLiteral("TIFF file too short"), width, height)
                                             : QString();
}

// ----------------------------------------------------------------- JPEG

bool jpeg_frame_marker(u8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Where the entropy-coded data that starts at from ends: at the first
// marker other than a stuffed zero, a restart marker or fill bytes.
qsizetype jpeg_entropy_end(const QByteArray& b, qsizetype from)
{
    qsizetype at = from;
    while (at + 1 < b.size()) {
        if (byte_at(b, at) != 0xFF) {
            ++at;
            continue;
        }
        const u8 next = byte_at(b, at + 1);
        if (next == 0xFF) {
            ++at;
        } else if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            at += 2;
        } else {
            return at;
        }
    }
    return b.size();
}

// The first frame header of a JPEG file, as far as the file holds it: its
// coding (the marker's low bits), its size and each component's id and
// sampling factors.
struct JpegFrameHeader {
    struct Component {
        u8 id = 0;
        qint64 h = 1;
        qint64 v = 1;
    };
    bool arithmetic = false;
    bool progressive = false;
    qint64 width = 0;
    qint64 height = 0;
    std::vector<Component> components;
};

// Walks a JPEG file's marker segments from after its start of image to its
// end of image or its last whole marker, passing over fill bytes, restart
// markers and markers without a length, and reads the first frame header.
// on_scan(frame, body, next) sees each scan header, frame the header read
// before it (or none), body where the scan header's data starts and next
// where it ends; it returns where the walk goes on (next, or past the
// scan's entropy-coded data), or k_jpeg_stop. A frame header cut before
// its component count ends the walk with none.
constexpr qsizetype k_jpeg_stop = -1;

template <typename OnScan>
std::optional<JpegFrameHeader> jpeg_walk(const QByteArray& b, OnScan&& on_scan)
{
    std::optional<JpegFrameHeader> frame;
    qsizetype at = 2;
    while (at + 4 <= b.size()) {
        if (byte_at(b, at) != 0xFF || byte_at(b, at + 1) == 0xFF) {
            ++at;
            continue;
        }
        const u8 marker = byte_at(b, at + 1);
        if (marker == 0xD9)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const qsizetype body = at + 4;
        at += 2 + qsizetype(be16(b, at + 2));
        if (jpeg_frame_marker(marker) && !frame) {
            if (body + 6 > b.size())
                return std::nullopt;
            JpegFrameHeader& f = frame.emplace();
            f.arithmetic = (marker & 0x08) != 0;
            f.progressive = (marker & 0x03) == 0x02;
            f.height = be16(b, body + 1);
            f.width = be16(b, body + 3);
            for (qsizetype c = 0, n = byte_at(b, body + 5); c < n && body + 6 + c * 3 + 2 < b.size(); ++c) {
                const u8 factors = byte_at(b, body + 6 + c * 3 + 1);
                f.components.push_back(
                    {byte_at(b, body + 6 + c * 3), std::max(1, factors >> 4), std::max(1, factors & 0x0F)});
            }
        } else if (marker == 0xDA) {
            at = on_scan(frame ? &*frame : nullptr, body, at);
            if (at == k_jpeg_stop)
                break;
        }
    }
    return frame;
}

// A Huffman-coded JPEG gives every 8 x 8 block of every component of a
// scan a code of one bit at least (its DC value, the first time it is
// coded): a component sampled less than the others covers more pixels
// with a block. Progressive scans of AC values alone may pass over
// thousands of blocks in a few bytes and are not counted; arithmetic-coded
// data bounds nothing (see jpeg_decode_need) and is not judged here.
QString jpeg_shortfall(const QByteArray& b)
{
    if (b.size() < 4 || byte_at(b, 0) != 0xFF || byte_at(b, 1) != 0xD8)
        return {};
    qint64 coded = 0;
    const std::optional<JpegFrameHeader> frame =
        jpeg_walk(b, [&](const JpegFrameHeader* f, qsizetype body, qsizetype next) {
            if (next > b.size())
                return next;
            const qsizetype end = jpeg_entropy_end(b, next);
            const qsizetype start = body < b.size() ? body + 1 + 2 * qsizetype(byte_at(b, body)) : b.size();
            const bool dc = start < b.size() && byte_at(b, start) == 0;
            if (!(f && f->progressive) || dc)
                coded += end - next;
            return end;
        });
    if (!frame || frame->arithmetic || frame->width == 0 || frame->height == 0 || frame->components.empty())
        return {};
    qint64 most_h = 1;
    qint64 most_v = 1;
    qint64 least = 0;  // a whole unit's blocks of the least sampled component
    for (const JpegFrameHeader::Component& c : frame->components) {
        most_h = std::max(most_h, c.h);
        most_v = std::max(most_v, c.v);
        least = least == 0 ? c.h * c.v : std::min(least, c.h * c.v);
    }
    const qint64 largest = most_h * most_v;  // those of the most sampled
    const qint64 reach = (held_product(coded * 8 * 64, largest) + least - 1) / least;
    return reach < frame->width * frame->height
               ? data_short(QStringLiteral("JPEG file too short"), frame->width, frame->height)
               : QString();
}

// What the platform's decoder (libjpeg) holds while it decodes a frame,
// laid out as it lays it out. Each component is cut into blocks of 8 x 8
// samples, a component sampled h x v of the largest factors covering
// (8 x largest h / h) x (8 x largest v / v) pixels with a block. When the
// frame is progressive, or its first scan leaves a component out, the
// decoder keeps every block's 64 coefficients of 2 bytes until the last
// scan, each component's blocks rounded up to whole units of its
// sampling; otherwise it holds one unit's. Either way it works on rows: a
// unit's row of each component with two row groups of context around it
// (at most 10 x v rows of its blocks' width), the rows its upsampling
// makes at the picture's width (largest v of them for each component),
// and the row handed out.
DecodeNeed jpeg_frame_need(const QByteArray& b)
{
    DecodeNeed need;
    if (b.size() < 4 || byte_at(b, 0) != 0xFF || byte_at(b, 1) != 0xD8)
        return need;
    qint64 first_scan = -1;  // the components of the first scan
    const std::optional<JpegFrameHeader> frame =
        jpeg_walk(b, [&](const JpegFrameHeader* f, qsizetype body, qsizetype next) {
            if (!f || body >= b.size())
                return next;
            first_scan = byte_at(b, body);
            return k_jpeg_stop;
        });
    if (!frame)
        return need;
    need.arithmetic = frame->arithmetic;
    need.size = QSize(int(frame->width), int(frame->height));
    if (need.size.isEmpty() || frame->components.empty())
        return need;
    const bool progressive = frame->progressive;
    const std::vector<JpegFrameHeader::Component>& components = frame->components;
    qint64 most_h = 1;
    qint64 most_v = 1;
    for (const JpegFrameHeader::Component& c : components) {
        most_h = std::max(most_h, c.h);
        most_v = std::max(most_v, c.v);
    }
    const qint64 width = need.size.width();
    const qint64 height = need.size.height();
    const auto up = [](qint64 n, qint64 unit) { return (n + unit - 1) / unit * unit; };
    const bool whole_store = progressive || (first_scan >= 0 && first_scan < qint64(components.size()));
    const qint64 padded_width = up(width, 8 * most_h);
    qint64 total = width * height * 4 + padded_width * 4;
    for (const JpegFrameHeader::Component& c : components) {
        const qint64 across = (width * c.h + 8 * most_h - 1) / (8 * most_h);
        const qint64 down = (height * c.v + 8 * most_v - 1) / (8 * most_v);
        if (whole_store)
            total = held_sum(total, held_product(up(across, c.h) * up(down, c.v), 128));
        total = held_sum(total, across * 8 * 10 * c.v + padded_width * most_v);
    }
    need.bytes = total;
    return need;
}

// ----------------------------------------------------------------- WebP

// "RIFF", a length, "WEBP", then chunks: a four-letter name, a
// little-endian length, data padded to an even length. A lossy frame
// ("VP8 ") tells its size in 14 bits each after a 3-byte tag and the start
// code; a lossless one ("VP8L") after its signature byte, width - 1 and
// height - 1 in 14 bits each; an extended file ("VP8X") its flags (0x02:
// an animation) and its canvas, width - 1 and height - 1 in 24 bits each,
// its frames in chunks after it (an animation's each in an "ANMF" chunk,
// the frame's own chunks 16 bytes into it). libwebp decodes a lossless
// frame into 4 bytes a pixel of its own with 32 rows of cache.
DecodeNeed webp_frame_need(const QByteArray& b)
{
    DecodeNeed need;
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WEBP")
        return need;
    qint64 canvas = 0;  // an animation's, in pixels
    qint64 own = 0;     // libwebp's own picture of a lossless frame, in bytes
    const auto frame_chunk = [&](const QByteArray& name, qsizetype data, qint64 length) {
        if (name == "VP8L" && length >= 5 && byte_at(b, data) == 0x2F) {
            const quint32 bits = le32(b, data + 1);
            const qint64 width = (bits & 0x3FFF) + 1;
            const qint64 height = ((bits >> 14) & 0x3FFF) + 1;
            own = std::max(own, width * height * 4 + 32 * width * 4);
            if (need.size.isEmpty())
                need.size = QSize(int(width), int(height));
        } else if (name == "VP8 " && length >= 10 && need.size.isEmpty()) {
            need.size = QSize(int(le16(b, data + 6) & 0x3FFF), int(le16(b, data + 8) & 0x3FFF));
        }
    };
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray name = b.mid(at, 4);
        const qint64 length = le32(b, at + 4);
        const qsizetype data = at + 8;
        const qint64 held = std::min<qint64>(length, b.size() - data);
        if (name == "VP8X" && held >= 10) {
            const auto le24 = [&](qsizetype where) { return le16(b, where) | quint32(byte_at(b, where + 2)) << 16; };
            need.size = QSize(int(le24(data + 4)) + 1, int(le24(data + 7)) + 1);
            if ((byte_at(b, data) & 0x02) != 0)
                canvas = qint64(need.size.width()) * need.size.height();
        } else if (name == "ANMF" && held >= 24) {
            frame_chunk(b.mid(data + 16, 4), data + 24, std::min<qint64>(le32(b, data + 20), held - 24));
        } else {
            frame_chunk(name, data, held);
        }
        at = qsizetype(held_sum(data, held_sum(length, length & 1)));
    }
    if (need.size.isEmpty())
        return need;
    need.bytes = qint64(need.size.width()) * need.size.height() * 4 + canvas * 4 + own;
    return need;
}

// ---------------------------------------------- PNG inside other formats

// Icons (Windows' and Apple's) may hold PNG pictures, which their readers
// decode as PNG files: one of them whose data cannot fill it is told as
// the whole file's.
QString embedded_png_shortfall(const QByteArray& b, qint64 at, qint64 length)
{
    const qint64 held = std::clamp<qint64>(b.size() - at, 0, length);
    if (at < 0 || held < 8 || b.mid(qsizetype(at), 8) != "\x89PNG\r\n\x1a\n")
        return {};
    return png_shortfall(QByteArray::fromRawData(b.constData() + at, qsizetype(held)));
}

// A Windows icon or cursor: a directory of 16-byte entries, each with the
// length and offset of its picture (a bitmap without its file header, or a
// PNG file). Entries may all point at the same picture: a few of them are
// judged, the reader's first among them.
QString ico_shortfall(const QByteArray& b)
{
    constexpr qint64 k_judged = 64;
    if (b.size() < 6 || le16(b, 0) != 0 || (le16(b, 2) != 1 && le16(b, 2) != 2))
        return {};
    const qint64 count = std::min<qint64>(le16(b, 4), k_judged);
    for (qint64 i = 0; i < count && 6 + (i + 1) * 16 <= b.size(); ++i) {
        const qsizetype entry = qsizetype(6 + i * 16);
        if (QString why = embedded_png_shortfall(b, le32(b, entry + 12), le32(b, entry + 8)); !why.isEmpty())
            return why;
    }
    return {};
}

// An Apple icon file: "icns", its length, then elements of a type and a
// length (their own 8 bytes counted), the larger kinds PNG files.
QString icns_shortfall(const QByteArray& b)
{
    if (b.size() < 8 || !b.startsWith("icns"))
        return {};
    for (qint64 at = 8; at + 8 <= b.size();) {
        const qint64 length = be32(b, qsizetype(at + 4));
        if (length < 8)
            break;
        if (QString why = embedded_png_shortfall(b, at + 8, length - 8); !why.isEmpty())
            return why;
        at += length;
    }
    return {};
}

// ------------------------------------------------------------------ MNG

// An animation's frame (the picture its reader makes, whether any layer
// is drawn on it or not) is painted only by its PNG layers' deflated data
// (IDAT) and its JPEG layers' (JDAT, JDAA): a byte of either reaches at
// most deflate's 1032 bytes of one-bit pixels.
QString mng_shortfall(const QByteArray& b)
{
    constexpr qsizetype k_signature = 8;
    if (b.size() < k_signature + 16 || !b.startsWith("\x8aMNG\r\n\x1a\n") || b.mid(12, 4) != "MHDR")
        return {};
    const qint64 width = be32(b, 16);
    const qint64 height = be32(b, 20);
    if (width == 0 || height == 0)
        return {};
    qint64 data = 0;
    for (qint64 at = k_signature; at + 12 <= b.size();) {
        const qint64 length = std::min<qint64>(be32(b, qsizetype(at)), b.size() - at - 12);
        const QByteArray type = b.mid(qsizetype(at + 4), 4);
        if (type == "IDAT" || type == "JDAT" || type == "JDAA")
            data += length;
        if (type == "MEND")
            break;
        at += 12 + length;
    }
    const qint64 reach = held_product(held_sum(held_product(data, k_deflate_most), k_deflate_most), 8);
    return reach < held_product(width, height) ? data_short(QStringLiteral("MNG file too short"), width, height)
                                               : QString();
}

// ------------------------------------------------------------ XPM, XBM

// Up to count decimal numbers from at on, between blanks.
std::vector<qint64> decimal_numbers(const QByteArray& b, qsizetype at, int count)
{
    std::vector<qint64> out;
    while (at < b.size() && int(out.size()) < count) {
        while (at < b.size() && (b.at(at) == ' ' || b.at(at) == '\t'))
            ++at;
        qint64 n = 0;
        const qsizetype first = at;
        while (at < b.size() && b.at(at) >= '0' && b.at(at) <= '9' && n < 0x7FFFFFFF)
            n = n * 10 + (b.at(at++) - '0');
        if (at == first)
            break;
        out.push_back(n);
    }
    return out;
}

// An X pixmap is C source: its first string tells width, height, colours
// and characters a pixel; every pixel is that many characters of the
// strings after it.
QString xpm_shortfall(const QByteArray& b)
{
    const qsizetype brace = b.indexOf('{');
    const qsizetype quote = brace < 0 ? -1 : b.indexOf('"', brace);
    if (!b.contains("XPM") || quote < 0)
        return {};
    const std::vector<qint64> values = decimal_numbers(b, quote + 1, 4);
    if (values.size() < 4 || values[0] == 0 || values[1] == 0)
        return {};
    const qint64 needed = held_product(held_product(values[0], values[1]), std::max<qint64>(values[3], 1));
    return b.size() - quote < needed ? data_short(QStringLiteral("XPM file too short"), values[0], values[1])
                                     : QString();
}

// An X bitmap is C source too: its width and height defined, then a byte
// (a number of a character or more) for every 8 pixels of a row.
QString xbm_shortfall(const QByteArray& b)
{
    const qsizetype define = b.indexOf("#define");
    const qsizetype width_at = b.indexOf("_width");
    const qsizetype height_at = b.indexOf("_height");
    const qsizetype brace = b.indexOf('{');
    if (define < 0 || define > 256 || width_at < define || height_at < define || brace < 0)
        return {};
    const std::vector<qint64> width = decimal_numbers(b, width_at + 6, 1);
    const std::vector<qint64> height = decimal_numbers(b, height_at + 7, 1);
    if (width.empty() || height.empty() || width[0] == 0 || height[0] == 0)
        return {};
    const qint64 needed = held_product((width[0] + 7) / 8, height[0]);
    return b.size() - brace < needed ? data_short(QStringLiteral("XBM file too short"), width[0], height[0])
                                     : QString();
}

// ------------------------------------------------------------------ PNM

// The portable any-map family: "P1" to "P6", width, height and (but for
// bitmaps) the largest value, as decimal numbers between blanks and
// comments, then one blank and the data. Binary data (4 to 6) is a bitmap
// row of (width + 7) / 8 bytes, or one or two bytes a sample; text data (1
// to 3) at least one character a bit and two a sample (a digit and a blank).
QString pnm_shortfall(const QByteArray& b)
{
    if (b.size() < 3 || b.at(0) != 'P' || b.at(1) < '1' || b.at(1) > '6')
        return {};
    const int kind = b.at(1) - '0';
    qsizetype at = 2;
    const auto number = [&](qint64& out) {
        for (;;) {
            while (at < b.size() && std::isspace(static_cast<unsigned char>(b.at(at))))
                ++at;
            if (at < b.size() && b.at(at) == '#') {
                while (at < b.size() && b.at(at) != '\n' && b.at(at) != '\r')
                    ++at;
                continue;
            }
            break;
        }
        const qsizetype first = at;
        out = 0;
        while (at < b.size() && b.at(at) >= '0' && b.at(at) <= '9' && out < 0x7FFFFFFF)
            out = out * 10 + (b.at(at++) - '0');
        return at > first;
    };
    qint64 width = 0;
    qint64 height = 0;
    qint64 largest = 1;
    if (!number(width) || !number(height) || (kind != 1 && kind != 4 && !number(largest)))
        return {};
    if (width == 0 || height == 0 || largest == 0)
        return {};
    const qint64 data = b.size() - (at + 1);
    const qint64 samples = width * height * (kind == 3 || kind == 6 ? 3 : 1);
    const qint64 sample_bytes = largest > 255 ? 2 : 1;
    qint64 needed = 0;
    switch (kind) {
    case 1:
        needed = samples;
        break;
    case 2:
    case 3:
        needed = samples * 2 - 1;
        break;
    case 4:
        needed = (width + 7) / 8 * height;
        break;
    default:
        needed = samples * sample_bytes;
        break;
    }
    return needed > data ? data_short(QStringLiteral("PNM file too short"), width, height) : QString();
}

// ------------------------------------------------------------------ PCX

constexpr qsizetype k_pcx_header = 128;

// The run-length stream of a PCX file: a byte with its two top bits set
// repeats the next byte (its low six bits) times, any other byte stands for
// itself. Runs may go on from one line into the next.
class PcxStream {
public:
    PcxStream(const QByteArray& bytes, qsizetype from, qsizetype end) : m_bytes(bytes), m_at(from), m_end(end) {}

    bool next(u8& out)
    {
        while (m_left == 0) {
            if (m_at >= m_end)
                return false;
            const u8 b = byte_at(m_bytes, m_at++);
            if ((b & 0xC0) != 0xC0) {
                out = b;
                return true;
            }
            if (m_at >= m_end)
                return false;
            m_left = b & 0x3F;
            m_value = byte_at(m_bytes, m_at++);
        }
        --m_left;
        out = m_value;
        return true;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_at;
    qsizetype m_end;
    int m_left = 0;
    u8 m_value = 0;
};

// How many bytes the run-length stream from..end gives, counted up to
// enough (no further: a file may carry more than its picture).
qint64 pcx_stream_length(const QByteArray& bytes, qsizetype from, qsizetype end, qint64 enough)
{
    qint64 length = 0;
    qsizetype at = from;
    while (length < enough && at < end) {
        const u8 b = byte_at(bytes, at++);
        if ((b & 0xC0) != 0xC0) {
            ++length;
            continue;
        }
        if (at >= end)
            break;
        ++at;
        length += b & 0x3F;
    }
    return length;
}

void put_pcx_line(QByteArray& out, const QByteArray& line)
{
    for (qsizetype i = 0; i < line.size();) {
        const char v = line.at(i);
        qsizetype run = 1;
        while (i + run < line.size() && run < 63 && line.at(i + run) == v)
            ++run;
        if (run > 1 || (static_cast<u8>(v) & 0xC0) == 0xC0)
            out.append(char(0xC0 | run));
        out.append(v);
        i += run;
    }
}

// ------------------------------------------------------------------ PSD

constexpr qsizetype k_psd_header = 26;
constexpr quint32 k_psd_max_side = 30000;

// One row of PackBits: a header n of 0 to 127 copies n + 1 bytes, -1 to
// -127 repeats the next byte 1 - n times, -128 is passed over. False when
// the row's bytes end before width bytes came out.
bool unpack_bits(const QByteArray& bytes, qsizetype from, qsizetype end, u8* out, qsizetype width)
{
    qsizetype done = 0;
    qsizetype at = from;
    while (done < width) {
        if (at >= end)
            return false;
        const auto n = static_cast<std::int8_t>(byte_at(bytes, at++));
        if (n >= 0) {
            const qsizetype count = qsizetype(n) + 1;
            if (at + count > end || done + count > width)
                return false;
            for (qsizetype i = 0; i < count; ++i)
                out[done++] = byte_at(bytes, at++);
        } else if (n != -128) {
            const qsizetype count = 1 - qsizetype(n);
            if (at >= end || done + count > width)
                return false;
            std::fill_n(out + done, count, byte_at(bytes, at++));
            done += count;
        }
    }
    return true;
}

}  // namespace

bool looks_like_pcx(const QByteArray& head)
{
    if (head.size() < 4 || byte_at(head, 0) != 0x0A)
        return false;
    const u8 version = byte_at(head, 1);
    const u8 encoding = byte_at(head, 2);
    const u8 bits = byte_at(head, 3);
    return (version == 0 || (version >= 2 && version <= 5)) && encoding == 1 &&
           (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

bool looks_like_psd(const QByteArray& head)
{
    return head.startsWith("8BPS");
}

QImage decode_pcx(const QByteArray& bytes, qint64 max_bytes, QString* error)
{
    if (bytes.size() < k_pcx_header || !looks_like_pcx(bytes))
        return fail<QImage>(error, QStringLiteral("not a PCX file"));
    const u8 bits = byte_at(bytes, 3);
    const int planes = byte_at(bytes, 65);
    const quint32 xmin = le16(bytes, 4);
    const quint32 ymin = le16(bytes, 6);
    const quint32 xmax = le16(bytes, 8);
    const quint32 ymax = le16(bytes, 10);
    const quint32 line_bytes = le16(bytes, 66);
    if (xmax < xmin || ymax < ymin)
        return fail<QImage>(error, QStringLiteral("PCX file with a negative size"));
    const qint64 width = qint64(xmax) - xmin + 1;
    const qint64 height = qint64(ymax) - ymin + 1;
    const bool palette_kind = bits == 8 && planes == 1;
    if (bits != 8 || (planes != 1 && planes != 3 && planes != 4))
        return fail<QImage>(error, QStringLiteral("PCX kind not read here (%1 bits, %2 planes)").arg(bits).arg(planes));
    if (line_bytes < width)
        return fail<QImage>(error, QStringLiteral("PCX lines shorter than the picture"));
    if (!fits(width, height, max_bytes))
        return fail<QImage>(error, too_large(width, height));

    // The 8-bit kind carries its palette at the end: a marker byte 12, then
    // 256 red, green, blue triples.
    qsizetype data_end = bytes.size();
    std::array<QRgb, 256> palette{};
    if (palette_kind) {
        constexpr qsizetype k_palette = 769;
        if (bytes.size() < k_pcx_header + k_palette || byte_at(bytes, bytes.size() - k_palette) != 0x0C)
            return fail<QImage>(error, QStringLiteral("PCX file without its palette"));
        data_end = bytes.size() - k_palette;
        for (int i = 0; i < 256; ++i) {
            const qsizetype at = data_end + 1 + qsizetype(i) * 3;
            palette[i] = qRgb(byte_at(bytes, at), byte_at(bytes, at + 1), byte_at(bytes, at + 2));
        }
    }

    // The runs must reach every line before the picture is made: a header
    // alone may claim 8000 x 8000 pixels.
    const qint64 needed = qint64(planes) * line_bytes * height;
    if (pcx_stream_length(bytes, k_pcx_header, data_end, needed) < needed)
        return fail<QImage>(error, data_short(QStringLiteral("PCX file ends early"), width, height));

    report_picture_buffer(QSize(int(width), int(height)));
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return fail<QImage>(error, too_large(width, height));
    PcxStream stream(bytes, k_pcx_header, data_end);
    QByteArray line(qsizetype(planes) * line_bytes, '\0');
    auto* raw = reinterpret_cast<u8*>(line.data());
    for (int y = 0; y < height; ++y) {
        for (qsizetype i = 0; i < line.size(); ++i)
            if (!stream.next(raw[i]))
                return fail<QImage>(error, QStringLiteral("PCX file ends early"));
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] =
                palette_kind ? palette[raw[x]] : qRgb(raw[x], raw[line_bytes + x], raw[2 * qsizetype(line_bytes) + x]);
    }
    return image;
}

QImage decode_psd(const QByteArray& bytes, qint64 max_bytes, QString* error)
{
    if (bytes.size() < k_psd_header || !looks_like_psd(bytes))
        return fail<QImage>(error, QStringLiteral("not a Photoshop file"));
    if (be16(bytes, 4) != 1)
        return fail<QImage>(error, QStringLiteral("Photoshop file of a version not read here"));
    const quint32 channels = be16(bytes, 12);
    const quint32 height = be32(bytes, 14);
    const quint32 width = be32(bytes, 18);
    const quint32 depth = be16(bytes, 22);
    const quint32 mode = be16(bytes, 24);
    const bool rgb = mode == 3 && channels >= 3;
    const bool grey = mode == 1 && channels >= 1;
    if (depth != 8 || (!rgb && !grey) || channels > 56)
        return fail<QImage>(error, QStringLiteral("Photoshop kind not read here (mode %1, %2 bits, %3 channels)")
                                       .arg(mode)
                                       .arg(depth)
                                       .arg(channels));
    if (width == 0 || height == 0 || width > k_psd_max_side || height > k_psd_max_side)
        return fail<QImage>(error, QStringLiteral("Photoshop file with a wrong size"));
    if (!fits(width, height, max_bytes))
        return fail<QImage>(error, too_large(width, height));

    // Three sections with their lengths in front: colour mode data, image
    // resources, layers and masks. The composite picture follows.
    qint64 at = k_psd_header;
    for (int section = 0; section < 3; ++section) {
        if (at + 4 > bytes.size())
            return fail<QImage>(error, QStringLiteral("Photoshop file ends early"));
        at += 4 + qint64(be32(bytes, qsizetype(at)));
    }
    if (at + 2 > bytes.size())
        return fail<QImage>(error, QStringLiteral("Photoshop file ends early"));
    const quint32 compression = be16(bytes, qsizetype(at));
    at += 2;

    const int used = rgb ? 3 : 1;
    // The data must be able to fill every row of every channel read before
    // the picture is made: as it is, a row of width bytes; packed, a row
    // needs at least two bytes for each 128 pixels, and the rows' counts
    // must lie within the file.
    if (compression == 0 && at + qint64(used) * width * height > bytes.size())
        return fail<QImage>(error, data_short(QStringLiteral("Photoshop file ends early"), width, height));
    if (compression == 1) {
        const qint64 table = at;
        const qint64 least = (qint64(width) + 127) / 128 * 2;
        qint64 total = table + qint64(channels) * height * 2;
        if (total > bytes.size())
            return fail<QImage>(error, data_short(QStringLiteral("Photoshop file ends early"), width, height));
        for (qint64 row = 0; row < qint64(used) * height; ++row) {
            const qint64 count = be16(bytes, qsizetype(table + row * 2));
            total += count;
            if (count < least || total > bytes.size())
                return fail<QImage>(
                    error,
                    data_short(
                        QStringLiteral("Photoshop row %1 of channel %2 is damaged").arg(row % height).arg(row / height),
                        width, height));
        }
    }
    report_picture_buffer(QSize(int(width), int(height)));
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return fail<QImage>(error, too_large(width, height));
    QByteArray plane_row(qsizetype(width), '\0');
    auto* row_bytes = reinterpret_cast<u8*>(plane_row.data());
    // Each channel's rows fill their byte of every pixel: red, green, blue,
    // or one grey for all three.
    const auto put_row = [&](int channel, int y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (quint32 x = 0; x < width; ++x) {
            const QRgb old = row[x];
            const u8 v = row_bytes[x];
            if (!rgb)
                row[x] = qRgb(v, v, v);
            else if (channel == 0)
                row[x] = qRgb(v, qGreen(old), qBlue(old));
            else if (channel == 1)
                row[x] = qRgb(qRed(old), v, qBlue(old));
            else
                row[x] = qRgb(qRed(old), qGreen(old), v);
        }
    };

    if (compression == 0) {
        if (at + qint64(used) * width * height > bytes.size())
            return fail<QImage>(error, QStringLiteral("Photoshop file ends early"));
        for (int c = 0; c < used; ++c)
            for (quint32 y = 0; y < height; ++y) {
                std::copy_n(bytes.constData() + at, width, plane_row.data());
                at += width;
                put_row(c, int(y));
            }
        return image;
    }
    if (compression != 1)
        return fail<QImage>(error, QStringLiteral("Photoshop compression not read here (%1)").arg(compression));

    // The byte counts of every row of every channel, then the rows.
    const qint64 table = at;
    const qint64 rows = qint64(channels) * height;
    qint64 data = table + rows * 2;
    if (data > bytes.size())
        return fail<QImage>(error, QStringLiteral("Photoshop file ends early"));
    for (int c = 0; c < used; ++c)
        for (quint32 y = 0; y < height; ++y) {
            const qint64 count = be16(bytes, qsizetype(table + (qint64(c) * height + y) * 2));
            if (data + count > bytes.size() ||
                !unpack_bits(bytes, qsizetype(data), qsizetype(data + count), row_bytes, qsizetype(width)))
                return fail<QImage>(error, QStringLiteral("Photoshop row %1 of channel %2 is damaged").arg(y).arg(c));
            data += count;
            put_row(c, int(y));
        }
    return image;
}

QString claimed_pixels_shortfall(const QByteArray& format, const QByteArray& bytes)
{
    if (format == "tga")
        return targa_shortfall(bytes);
    if (format == "bmp" || format == "dib")
        return bmp_shortfall(bytes);
    if (format == "pbm" || format == "pgm" || format == "ppm" || format == "pnm")
        return pnm_shortfall(bytes);
    if (format == "gif")
        return gif_shortfall(bytes);
    if (format == "png")
        return png_shortfall(bytes);
    if (format == "tif" || format == "tiff")
        return tiff_shortfall(bytes);
    if (format == "jpeg" || format == "jpg")
        return jpeg_shortfall(bytes);
    if (format == "ico" || format == "cur")
        return ico_shortfall(bytes);
    if (format == "icns")
        return icns_shortfall(bytes);
    if (format == "mng")
        return mng_shortfall(bytes);
    if (format == "xpm")
        return xpm_shortfall(bytes);
    if (format == "xbm")
        return xbm_shortfall(bytes);
    return {};
}

DecodeNeed jpeg_decode_need(const QByteArray& bytes)
{
    return jpeg_frame_need(bytes);
}

DecodeNeed webp_decode_need(const QByteArray& bytes)
{
    return webp_frame_need(bytes);
}

QByteArray targa_pixels_first(const QByteArray& b)
{
    if (b.size() < k_tga_header || byte_at(b, 2) != 2)
        return {};
    const qint64 id_length = byte_at(b, 0);
    const bool mapped = byte_at(b, 1) == 1;
    if (id_length == 0 && !mapped)
        return {};
    const qint64 map_bytes = mapped ? qint64(le16(b, 5)) * ((byte_at(b, 7) + 7) / 8) : 0;
    const qint64 pixels_at = k_tga_header + id_length + map_bytes;
    if (pixels_at > b.size())
        return {};
    QByteArray out = b.left(k_tga_header);
    out[0] = 0;
    if (mapped) {
        out[1] = 0;
        for (int at = 3; at <= 7; ++at)
            out[at] = 0;
    }
    out += QByteArray::fromRawData(b.constData() + pixels_at, qsizetype(b.size() - pixels_at));
    // The footer's offsets of the extension area and the developer
    // directory count from the start of the file: those after the pixels'
    // start move with the data, one before it points at nothing now.
    if (out.endsWith(QByteArray(k_tga_signature, sizeof k_tga_signature)) &&
        out.size() >= k_tga_header + k_tga_footer) {
        const qsizetype footer = out.size() - k_tga_footer;
        for (const qsizetype field : {footer, footer + 4}) {
            const qint64 offset = le32(out, field);
            const qint64 moved = offset >= pixels_at ? offset - (pixels_at - k_tga_header) : 0;
            for (int i = 0; i < 4; ++i)
                out[field + i] = char((moved >> (8 * i)) & 0xff);
        }
    }
    return out;
}

QSize gif_picture_extent(const QByteArray& b)
{
    // Header and logical screen: "GIF87a"/"GIF89a", width, height, flags
    // (a global colour table of 2^(n+1) entries when the top bit is set),
    // background, aspect.
    if (b.size() < 13 || !b.startsWith("GIF8"))
        return {};
    int width = int(le16(b, 6));
    int height = int(le16(b, 8));
    // The first frame's descriptor: left, top, width, height.
    if (const qsizetype at = gif_first_frame(b); at >= 0 && at + 9 <= b.size()) {
        width = std::max(width, int(le16(b, at + 1) + le16(b, at + 5)));
        height = std::max(height, int(le16(b, at + 3) + le16(b, at + 7)));
    }
    return {width, height};
}

void set_picture_buffer_watch(std::function<void(QSize)> watch)
{
    buffer_watch() = std::move(watch);
}

void report_picture_buffer(QSize size)
{
    if (buffer_watch())
        buffer_watch()(size);
}

QByteArray encode_tga(const QImage& picture, QString* error)
{
    if (picture.isNull())
        return fail<QByteArray>(error, QStringLiteral("no picture"));
    if (picture.width() > 0xFFFF || picture.height() > 0xFFFF)
        return fail<QByteArray>(error, QStringLiteral("picture too large for a Targa file"));
    const QImage image = on_white(picture);
    QByteArray out;
    out.reserve(18 + qsizetype(image.width()) * image.height() * 3 + 26);
    out.append(char(0));  // no image identification
    out.append(char(0));  // no colour map
    out.append(char(2));  // true colour, uncompressed
    out.append(5, '\0');  // no colour map: its first entry, length and entry size
    put_le16(out, 0);     // origin
    put_le16(out, 0);
    put_le16(out, quint32(image.width()));
    put_le16(out, quint32(image.height()));
    out.append(char(24));
    out.append(char(0));  // rows from the bottom up, no alpha bits
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
        }
    }
    // The 2.0 footer: no extension area, no developer directory.
    out.append(8, '\0');
    out.append("TRUEVISION-XFILE.", 17);
    out.append(char(0));
    return out;
}

QByteArray encode_pcx(const QImage& picture, QString* error)
{
    if (picture.isNull())
        return fail<QByteArray>(error, QStringLiteral("no picture"));
    // Lines of an even number of bytes, counted in 16 bits.
    if (picture.width() > 0xFFFE || picture.height() > 0x10000)
        return fail<QByteArray>(error, QStringLiteral("picture too large for a PCX file"));
    const QImage image = on_white(picture);
    const int line_bytes = (image.width() + 1) & ~1;
    QByteArray out;
    out.append(char(0x0A));  // ZSoft
    out.append(char(5));     // version 3.0 with 24-bit colour
    out.append(char(1));     // run-length encoded
    out.append(char(8));     // bits per pixel and plane
    put_le16(out, 0);
    put_le16(out, 0);
    put_le16(out, quint32(image.width() - 1));
    put_le16(out, quint32(image.height() - 1));
    put_le16(out, 72);  // dots per inch
    put_le16(out, 72);
    out.append(48, '\0');  // the 16-colour palette, unused
    out.append(char(0));
    out.append(char(3));  // planes: red, green, blue
    put_le16(out, quint32(line_bytes));
    put_le16(out, 1);  // colour
    put_le16(out, 0);
    put_le16(out, 0);
    out.append(k_pcx_header - out.size(), '\0');

    QByteArray line(line_bytes, '\0');
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int plane = 0; plane < 3; ++plane) {
            for (int x = 0; x < image.width(); ++x)
                line[x] = char(plane == 0 ? qRed(row[x]) : plane == 1 ? qGreen(row[x]) : qBlue(row[x]));
            put_pcx_line(out, line);
        }
    }
    return out;
}

QByteArray encode_psd(const QImage& picture, QString* error)
{
    if (picture.isNull())
        return fail<QByteArray>(error, QStringLiteral("no picture"));
    if (quint32(picture.width()) > k_psd_max_side || quint32(picture.height()) > k_psd_max_side)
        return fail<QByteArray>(error, QStringLiteral("picture too large for a Photoshop file"));
    const QImage image = on_white(picture);
    QByteArray out;
    out.reserve(k_psd_header + 14 + qsizetype(image.width()) * image.height() * 3);
    out.append("8BPS", 4);
    put_be16(out, 1);     // version
    out.append(6, '\0');  // reserved
    put_be16(out, 3);     // channels
    put_be32(out, quint32(image.height()));
    put_be32(out, quint32(image.width()));
    put_be16(out, 8);  // bits per channel
    put_be16(out, 3);  // RGB
    put_be32(out, 0);  // no colour mode data
    put_be32(out, 0);  // no image resources
    put_be32(out, 0);  // no layers: the picture is the composite alone
    put_be16(out, 0);  // raw
    for (int channel = 0; channel < 3; ++channel)
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                out.append(char(channel == 0 ? qRed(row[x]) : channel == 1 ? qGreen(row[x]) : qBlue(row[x])));
        }
    return out;
}

QImage on_white(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, picture);
    return out;
}
