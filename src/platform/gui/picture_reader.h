#pragma once
// The one way the main program reads a picture file (the cover loader, the
// conversion to JPEG, the preview pane) and writes the JPEG it converts to.
//
// The format is told by the file's content, not by its name: a PNG named
// "scan.jpg" reads as a PNG. Targa has no signature a reader can trust, so
// files ending in ".tga", ".icb", ".vda" or ".vst" (the Targa family's
// endings) that no reader recognises are read as Targa; ".dib" files as
// Windows bitmaps. Formats without a reader here (WMF, EMF, Photo CD, Paint
// Shop Pro, SGI, RLE, PCX, Photoshop) give no picture.
//
// Every read is bounded: a picture whose pixels would take more than
// k_picture_allocation_limit_mb megabytes is refused before it is decoded,
// so a small file that claims a huge size cannot exhaust memory.

#include <QImage>
#include <QString>

// The cap on one decoded picture, in megabytes (a 600 dpi scan of a full
// DVD cover, about 6500 x 4400 pixels at 32 bits, needs 110).
inline constexpr int k_picture_allocation_limit_mb = 256;

// The picture of the file; a null image when it cannot be read. error, when
// given, receives the reason of a failure.
QImage read_picture(const QString& path, QString* error = nullptr);

// Writes the picture as a JPEG file of the given quality (0 to 100) through
// a temporary file and a rename: a failure leaves no half-written file and
// an old file whole. False on failure, error receiving the reason.
bool write_jpeg_file(const QImage& picture, const QString& path, int quality, QString* error = nullptr);
