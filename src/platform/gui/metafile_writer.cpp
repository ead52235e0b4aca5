#include "platform/gui/metafile_writer.h"

#include "platform/gui/picture_codecs.h"


#include <cstring>

namespace {

// Names of their own: a unity build joins this file with the picture
// codecs, which have helpers of the same kind.
namespace metafile_bytes {

// Appends little-endian numbers, as both metafile formats keep them.
class LittleEndian {
public:
    explicit LittleEndian(QByteArray& out) : m_out(out) {}
    void u16(quint32 v)
    {
        m_out.append(char(v & 0xFF));
        m_out.append(char((v >> 8) & 0xFF));
    }
    void u32(quint32 v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void i16(int v) { u16(quint32(v) & 0xFFFF); }
    void i32(qint64 v) { u32(quint32(v & 0xFFFFFFFF)); }

private:
    QByteArray& m_out;
};

// The raster operation that copies the source as it is (SRCCOPY), and the
// bitmap's colours as plain RGB values rather than palette indexes
// (DIB_RGB_COLORS).
constexpr quint32 k_srccopy = 0x00CC0020;
constexpr quint32 k_dib_rgb_colors = 0;

// BITMAPINFOHEADER, 40 bytes; no colour table follows it at 24 bits.
constexpr qint64 k_dib_header = 40;

// Bytes of one bitmap row: three per pixel, padded to a multiple of four.
qint64 dib_row_bytes(qint64 width)
{
    return (width * 3 + 3) / 4 * 4;
}

qint64 dib_bits_bytes(QSize size)
{
    return dib_row_bytes(size.width()) * size.height();
}

// Pixels to the metre at k_metafile_dpi, as the bitmap header gives them.
constexpr qint32 k_pixels_per_metre = qint32((k_metafile_dpi * 10000 + 127) / 254);

// Appends the bitmap: its header, then the rows from the bottom one up.
void append_dib(QByteArray& out, const QImage& image)
{
    LittleEndian le(out);
    const qint64 row_bytes = dib_row_bytes(image.width());
    const qint64 bits = dib_bits_bytes(image.size());
    le.u32(quint32(k_dib_header));
    le.i32(image.width());
    le.i32(image.height());  // positive: the first row stored is the bottom one
    le.u16(1);               // planes
    le.u16(24);              // bits per pixel
    le.u32(0);               // BI_RGB: not compressed
    le.u32(quint32(bits));
    le.i32(k_pixels_per_metre);
    le.i32(k_pixels_per_metre);
    le.u32(0);  // no colour table
    le.u32(0);  // every colour counts

    const qsizetype start = out.size();
    out.resize(start + qsizetype(bits));
    char* row_out = out.data() + start;
    for (int y = image.height() - 1; y >= 0; --y, row_out += row_bytes) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        char* at = row_out;
        for (int x = 0; x < image.width(); ++x) {
            *at++ = char(qBlue(row[x]));
            *at++ = char(qGreen(row[x]));
            *at++ = char(qRed(row[x]));
        }
        std::memset(at, 0, std::size_t(row_out + row_bytes - at));
    }
}

template <typename T>
T refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return T();
}

// ------------------------------------------------------------------ WMF

// The placeable header's mark, its size, and the standard header's size;
// every record size in the file counts 16-bit words.
constexpr quint32 k_placeable_key = 0x9AC6CDD7;
constexpr qint64 k_placeable_bytes = 22;
constexpr qint64 k_wmf_header_words = 9;

// Record functions, and the words of the records with fixed sizes.
constexpr quint32 k_meta_eof = 0x0000;
constexpr quint32 k_meta_setmapmode = 0x0103;
constexpr quint32 k_meta_setwindoworg = 0x020B;
constexpr quint32 k_meta_setwindowext = 0x020C;
constexpr quint32 k_meta_stretchdib = 0x0F43;
constexpr qint64 k_setmapmode_words = 4;
constexpr qint64 k_window_words = 5;
constexpr qint64 k_eof_words = 3;

// The mapping mode that stretches the window (the picture's pixels) over
// whatever frame the reader draws the file in.
constexpr quint32 k_mm_anisotropic = 8;

// META_STRETCHDIB before its bitmap: size and function (6 bytes), the
// raster operation (4), the colour usage (2), eight 16-bit sizes and
// positions (16).
constexpr qint64 k_stretchdib_fixed = 28;

// ------------------------------------------------------------------ EMF

constexpr quint32 k_emr_header = 1;
constexpr quint32 k_emr_eof = 14;
constexpr quint32 k_emr_stretchdibits = 81;
constexpr quint32 k_emf_signature = 0x464D4520;  // " EMF" in the file's byte order
constexpr quint32 k_emf_version = 0x00010000;

// EMR_HEADER with both of its extensions (pixel format, micrometres);
// EMR_STRETCHDIBITS before its bitmap header; EMR_EOF without palette.
constexpr qint64 k_emr_header_bytes = 108;
constexpr qint64 k_stretchdibits_fixed = 80;
constexpr qint64 k_emr_eof_bytes = 20;

// The reference device the file's pixels belong to: a screen of 20 x 15
// inches at k_metafile_dpi, whose sizes in millimetres and micrometres are
// whole numbers, so a reader's pixels-to-millimetres scale is exact.
constexpr qint32 k_device_width = 20 * k_metafile_dpi;
constexpr qint32 k_device_height = 15 * k_metafile_dpi;
constexpr qint32 k_device_width_mm = 508;
constexpr qint32 k_device_height_mm = 381;

qint64 emf_file_bytes(QSize size)
{
    return k_emr_header_bytes + k_stretchdibits_fixed + k_dib_header + dib_bits_bytes(size) + k_emr_eof_bytes;
}

// Pixels to hundredths of a millimetre at k_metafile_dpi, rounded.
qint64 hundredths_of_mm(qint64 pixels)
{
    return (pixels * 2540 + k_metafile_dpi / 2) / k_metafile_dpi;
}

// A rectangle as EMF keeps it: left, top, right, bottom, the right and
// bottom edges inside it.
void append_inclusive_rect(LittleEndian& le, qint64 width, qint64 height)
{
    le.i32(0);
    le.i32(0);
    le.i32(width - 1);
    le.i32(height - 1);
}

}  // namespace metafile_bytes

}  // namespace

QString wmf_size_refusal(QSize size)
{
    if (size.width() <= k_wmf_max_side && size.height() <= k_wmf_max_side)
        return {};
    return QStringLiteral("picture too large for a WMF file (%1 x %2): a side may be at most %3 pixels")
        .arg(size.width())
        .arg(size.height())
        .arg(k_wmf_max_side);
}

QString emf_size_refusal(QSize size)
{
    const qint64 bytes = metafile_bytes::emf_file_bytes(size);
    if (bytes <= k_emf_max_bytes)
        return {};
    return QStringLiteral("picture too large for an EMF file (%1 x %2): it would take %3 bytes, at most %4 fit")
        .arg(size.width())
        .arg(size.height())
        .arg(bytes)
        .arg(k_emf_max_bytes);
}

QByteArray encode_wmf(const QImage& picture, QString* error)
{
    using namespace metafile_bytes;
    if (picture.isNull())
        return refuse<QByteArray>(error, QStringLiteral("no picture"));
    if (const QString why = wmf_size_refusal(picture.size()); !why.isEmpty())
        return refuse<QByteArray>(error, why);
    const QImage image = on_white(picture);
    const int w = image.width();
    const int h = image.height();
    // Every part is a whole number of words: the bitmap's header is 40
    // bytes and its rows are padded to four.
    const qint64 stretch_words = (k_stretchdib_fixed + k_dib_header + dib_bits_bytes(image.size())) / 2;
    const qint64 file_words =
        k_wmf_header_words + k_setmapmode_words + 2 * k_window_words + stretch_words + k_eof_words;

    QByteArray out;
    out.reserve(qsizetype(k_placeable_bytes + file_words * 2));
    LittleEndian le(out);

    // The placeable header: the picture's frame in logical units (its
    // pixels) and how many of them make an inch, then a checksum, the
    // exclusive or of the ten 16-bit words before it.
    le.u32(k_placeable_key);
    le.u16(0);  // no window handle
    le.i16(0);  // left, top, right, bottom
    le.i16(0);
    le.i16(w);
    le.i16(h);
    le.u16(k_metafile_dpi);
    le.u32(0);
    quint32 checksum = 0;
    for (qsizetype at = 0; at < 20; at += 2)
        checksum ^= quint32(quint8(out.at(at))) | quint32(quint8(out.at(at + 1))) << 8;
    le.u16(checksum);

    // The metafile's own header: kept in memory (1), Windows 3.0 records
    // (0x0300), no graphics objects.
    le.u16(1);
    le.u16(quint32(k_wmf_header_words));
    le.u16(0x0300);
    le.u32(quint32(file_words));
    le.u16(0);
    le.u32(quint32(stretch_words));  // the largest record
    le.u16(0);

    le.u32(quint32(k_setmapmode_words));
    le.u16(k_meta_setmapmode);
    le.u16(k_mm_anisotropic);
    // The window's origin and extent, y before x as these records keep them.
    le.u32(quint32(k_window_words));
    le.u16(k_meta_setwindoworg);
    le.i16(0);
    le.i16(0);
    le.u32(quint32(k_window_words));
    le.u16(k_meta_setwindowext);
    le.i16(h);
    le.i16(w);

    // The bitmap over the whole window; sizes and positions in the reverse
    // of the drawing call's order: the source's height, width, y, x, then
    // the destination's.
    le.u32(quint32(stretch_words));
    le.u16(k_meta_stretchdib);
    le.u32(k_srccopy);
    le.u16(k_dib_rgb_colors);
    le.i16(h);
    le.i16(w);
    le.i16(0);
    le.i16(0);
    le.i16(h);
    le.i16(w);
    le.i16(0);
    le.i16(0);
    append_dib(out, image);

    le.u32(quint32(k_eof_words));
    le.u16(k_meta_eof);
    return out;
}

QByteArray encode_emf(const QImage& picture, QString* error)
{
    using namespace metafile_bytes;
    if (picture.isNull())
        return refuse<QByteArray>(error, QStringLiteral("no picture"));
    if (const QString why = emf_size_refusal(picture.size()); !why.isEmpty())
        return refuse<QByteArray>(error, why);
    const QImage image = on_white(picture);
    const int w = image.width();
    const int h = image.height();
    const qint64 bits = dib_bits_bytes(image.size());
    const qint64 file_bytes = emf_file_bytes(image.size());

    QByteArray out;
    out.reserve(qsizetype(file_bytes));
    LittleEndian le(out);

    // The header: the picture's bounds in the reference device's pixels,
    // its frame in hundredths of a millimetre, the file's size and records,
    // and the reference device in pixels, millimetres and micrometres.
    le.u32(k_emr_header);
    le.u32(quint32(k_emr_header_bytes));
    append_inclusive_rect(le, w, h);
    append_inclusive_rect(le, hundredths_of_mm(w), hundredths_of_mm(h));
    le.u32(k_emf_signature);
    le.u32(k_emf_version);
    le.u32(quint32(file_bytes));
    le.u32(3);  // records: this header, the bitmap, the end
    le.u16(1);  // handles: only the reserved first one
    le.u16(0);
    le.u32(0);  // no description, no palette
    le.u32(0);
    le.u32(0);
    le.i32(k_device_width);
    le.i32(k_device_height);
    le.i32(k_device_width_mm);
    le.i32(k_device_height_mm);
    le.u32(0);  // no pixel format, no OpenGL records
    le.u32(0);
    le.u32(0);
    le.i32(qint64(k_device_width_mm) * 1000);
    le.i32(qint64(k_device_height_mm) * 1000);

    // The bitmap over the picture's bounds: where it goes, which part of
    // the bitmap, where the bitmap's header and rows are in this record,
    // and the size it is drawn at.
    le.u32(k_emr_stretchdibits);
    le.u32(quint32(k_stretchdibits_fixed + k_dib_header + bits));
    append_inclusive_rect(le, w, h);
    le.i32(0);  // destination x, y
    le.i32(0);
    le.i32(0);  // source x, y, width, height
    le.i32(0);
    le.i32(w);
    le.i32(h);
    le.u32(quint32(k_stretchdibits_fixed));
    le.u32(quint32(k_dib_header));
    le.u32(quint32(k_stretchdibits_fixed + k_dib_header));
    le.u32(quint32(bits));
    le.u32(k_dib_rgb_colors);
    le.u32(k_srccopy);
    le.i32(w);  // destination width, height
    le.i32(h);
    append_dib(out, image);

    // The end: no palette; its last field repeats the record's size.
    le.u32(k_emr_eof);
    le.u32(quint32(k_emr_eof_bytes));
    le.u32(0);
    le.u32(16);
    le.u32(quint32(k_emr_eof_bytes));
    return out;
}
