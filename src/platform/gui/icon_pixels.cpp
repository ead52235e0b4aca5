#include "platform/gui/icon_pixels.h"

#include <cstring>

namespace {

constexpr QImage::Format icon_pixels_format = QImage::Format_ARGB32_Premultiplied;
constexpr quint32 icon_pixels_depth = 4;  // bytes per pixel of that format

struct IconPixelsHeader {
    quint32 magic;
    quint32 width;
    quint32 height;
    quint32 format;
    quint32 bytes_per_line;
};
static_assert(sizeof(IconPixelsHeader) == icon_pixels_header_size);

}  // namespace

QByteArray icon_pixels_bytes(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage pixels = picture.convertToFormat(icon_pixels_format);
    const qsizetype line = qsizetype(pixels.width()) * icon_pixels_depth;
    const IconPixelsHeader header{icon_pixels_magic, quint32(pixels.width()), quint32(pixels.height()),
                                  quint32(icon_pixels_format), quint32(line)};
    QByteArray bytes(icon_pixels_header_size + line * pixels.height(), Qt::Uninitialized);
    std::memcpy(bytes.data(), &header, sizeof header);
    // Line by line: a QImage's own lines may be padded.
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(bytes.data() + icon_pixels_header_size + y * line, pixels.constScanLine(y), line);
    return bytes;
}

QImage icon_pixels_image(const uchar* data, qsizetype size)
{
    if (!data || size < icon_pixels_header_size)
        return {};
    IconPixelsHeader header;
    std::memcpy(&header, data, sizeof header);
    if (header.magic != icon_pixels_magic || header.format != quint32(icon_pixels_format))
        return {};
    if (header.width == 0 || header.height == 0 || header.width > icon_pixels_max_side ||
        header.height > icon_pixels_max_side)
        return {};
    // Lines are whole pixels on 4-byte boundaries, at most as long as the
    // largest side allows, and fill the rest of the bytes exactly.
    const quint64 line = header.bytes_per_line;
    if (line < quint64(header.width) * icon_pixels_depth || line % 4 != 0 ||
        line > quint64(icon_pixels_max_side) * icon_pixels_depth)
        return {};
    if (line * header.height != quint64(size - icon_pixels_header_size))
        return {};
    const uchar* pixels = data + icon_pixels_header_size;
    const int width = int(header.width);
    const int height = int(header.height);
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0)
        return QImage(pixels, width, height, qsizetype(line), icon_pixels_format);
    // QImage reads its pixels as 32-bit words, which must be aligned.
    QImage copy(width, height, icon_pixels_format);
    if (copy.isNull())
        return {};
    for (int y = 0; y < height; ++y)
        std::memcpy(copy.scanLine(y), pixels + y * line, size_t(width) * icon_pixels_depth);
    return copy;
}
