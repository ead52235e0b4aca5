#pragma once
// The one way the main program reads a picture file (the cover loader, the
// conversion to JPEG, the preview pane) and writes the JPEG it converts to.
//
// The format is told by the file's content, not by its name: a PNG named
// "scan.jpg" reads as a PNG. Targa has no signature a reader can trust, so
// files ending in ".tga", ".icb", ".vda" or ".vst" (the Targa family's
// endings) that no reader recognises are read as Targa; ".dib" files as
// Windows bitmaps. PCX files (24 bits in three planes, or 8 bits with a
// palette) and flat Photoshop files (RGB or greyscale, 8 bits, raw or
// run-length encoded) are read by our own readers, told by their first
// bytes. Formats without a reader here (WMF, EMF, Photo CD, Paint Shop Pro,
// SGI, RLE, layered or 16-bit Photoshop) give no picture.
//
// Every read is bounded: the file is read whole through read_bounded_file
// (a regular file only, of at most file_caps::picture bytes, opened without
// waiting for a writer), so a FIFO, a device or an endless file named like a
// picture gives a reason at once; and a picture whose pixels would take more
// than k_picture_allocation_limit_mb megabytes is refused before it is
// decoded, so a small file that claims a huge size cannot exhaust memory;
// so is one whose header claims more pixels than its data can fill, stored
// or compressed (see claimed_pixels_shortfall), whose reader would make the
// whole picture and then decode into it from nothing; and a JPEG or WebP
// file whose decoder would hold more than the limit beside and with the
// picture (see jpeg_decode_need), an arithmetic-coded JPEG, whose data
// cannot bound its size, more than k_unbounded_picture_limit_bytes.
//
// The bytes are let go once every check on them is done: the platform's
// readers decode the pixels from the file itself, read again and given to
// them only where it holds the bytes checked, so a large file is not held
// whole beside its picture. Should it differ (written in between), it is
// read again and decoded from memory.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// The cap on one decoded picture, in megabytes (a 600 dpi scan of a full
// DVD cover, about 6500 x 4400 pixels at 32 bits, needs 110).
inline constexpr int k_picture_allocation_limit_mb = 256;

// The picture of the file; a null image when it cannot be read. error, when
// given, receives the reason of a failure; format, when given, receives on
// success the kind of file it was as picture_file_format names it, told from
// the same read (no second read of the file).
QImage read_picture(const QString& path, QString* error = nullptr, QByteArray* format = nullptr);

// Answers, for a picture's own size, the size to decode it at; a size that
// is not valid or empty decodes it whole.
using PictureSizeChoice = std::function<QSize(QSize own_size)>;

// The picture of the file decoded at the size it is shown at, read once:
// size_for receives the picture's own size as soon as the file tells it and
// answers the size wanted. Formats that can decode smaller do (a JPEG's
// decoder leaves out what the smaller size cannot show); the others are
// decoded whole and then scaled. The picture may come out stretched: the
// caller answers the proportions it shows. size_for may be asked more than
// once, when a reader fails after it read a size and another tries: the
// last question is the one of the picture returned. The limit holds on the
// picture's own size, as for read_picture. own_size, when given, receives
// the picture's own size on success.
QImage read_picture_at(const QString& path, const PictureSizeChoice& size_for, QSize* own_size = nullptr,
                       QString* error = nullptr);

// The kind of picture file the path holds, as the readers here name it
// ("jpeg", "png", "bmp", "pcx", "psd", "tga" ...): told by the content, the
// Targa family and ".dib" by their endings; empty when no reader knows it.
QByteArray picture_file_format(const QString& path);

// Writes the picture as a JPEG file of the given quality (0 to 100) through
// a temporary file and a rename: a failure leaves no half-written file and
// an old file whole. False on failure, error receiving the reason.
bool write_jpeg_file(const QImage& picture, const QString& path, int quality, QString* error = nullptr);

// The picture held in bytes (a download), its format told by the content
// alone, under the same limit as a file; a null image when it cannot be
// read, error receiving the reason.
QImage read_picture_data(const QByteArray& bytes, QString* error = nullptr);
