#pragma once
// A window icon's picture compiled in as the pixels a pixmap holds, so that
// the program's start wraps them instead of decoding a PNG for each size.
// The build turns each rendered PNG into this form once
// (icon_pixels_tool/icon_pixels_main.cpp); the program reads it straight from
// the resource's bytes.
//
// Layout, every number a 32-bit unsigned integer in the byte order of the
// machine that built it (the build's tool runs where the program is built,
// and a file of the other byte order fails the magic):
//   offset  0  magic, icon_pixels_magic
//   offset  4  width, pixels
//   offset  8  height, pixels
//   offset 12  the QImage::Format of the pixels (always
//              Format_ARGB32_Premultiplied, what QPixmap::fromImage keeps
//              without converting on a 24- or 32-bit screen)
//   offset 16  bytes per line
//   offset 20  the pixels, height lines of bytes per line each, top first;
//              nothing after them

#include <QByteArray>
#include <QImage>

constexpr quint32 icon_pixels_magic = 0x58504b4a;  // "JKPX" read little-endian
constexpr qsizetype icon_pixels_header_size = 20;
// The largest width or height read: far above any icon size, and small
// enough that no product of two sizes overflows.
constexpr quint32 icon_pixels_max_side = 4096;

// The bytes of picture in the layout above; empty for a null picture.
QByteArray icon_pixels_bytes(const QImage& picture);

// The picture held by the size bytes at data, a QImage over those bytes
// where they lie on a 4-byte boundary (they must then outlive it), else a
// copy. A null image when the bytes are short, longer than the header says,
// or the header is not ours: nothing outside [data, data + size) is read.
QImage icon_pixels_image(const uchar* data, qsizetype size);
