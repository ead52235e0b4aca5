#pragma once
// The one way the image editor writes a picture file: in the format its
// name's ending asks for, among those the platform's image writers know
// (".bmp", ".png", ".jpg" or ".jpeg", ".tif" or ".tiff", ".wbmp", ".gif"
// where a writer exists ...) and our own (".tga": Targa, 24 bits,
// uncompressed; ".pcx": PaintBrush, 24 bits in three run-length encoded
// planes; ".psd": a flat Photoshop file, RGB, 8 bits per channel; ".wmf"
// and ".emf": Windows metafiles holding the picture as a bitmap); a name
// without an ending is written as a Windows bitmap. The bytes go through a temporary file renamed over the old one
// only when they were all written: a failed write leaves an old file byte
// for byte.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// The JPEG quality when the caller has none of its own.
inline constexpr int k_default_jpeg_quality = 90;

// The writer's format for the name's ending ("bmp", "jpeg", "png" ...);
// empty when no writer here writes that ending.
QByteArray picture_format_for(const QString& path);

// Whether the format ("tga", "pcx", "psd", "wmf", "emf") is written by our own encoders
// rather than the platform's.
bool is_own_picture_format(const QByteArray& format);

// Whether a picture can be written under this name (a writer knows its
// ending).
inline bool can_write_picture(const QString& path)
{
    return !picture_format_for(path).isEmpty();
}

// The picture's file bytes in a writer's format ("jpeg", "bmp", "pcx" ...; JPEG at
// the quality as write_picture takes it); transparent parts on white in the
// formats without transparency. Empty, with the reason in error, when the
// picture is null or the encoder fails.
QByteArray encode_picture(const QImage& image, const QByteArray& format, int jpeg_quality = k_default_jpeg_quality,
                          QString* error = nullptr);

// Writes the picture under the path in the format of its ending; JPEG at the
// given quality (0 to 100; outside that range the default). False, with the
// reason in error and an old file left whole, on failure: no picture, an
// ending no writer knows, an encoder or a disk that fails.
bool write_picture(const QString& path, const QImage& image, int jpeg_quality = k_default_jpeg_quality,
                   QString* error = nullptr);

// Writes the picture under the path in the writer's format given ("jpeg",
// "png", "pcx" ...), whatever the name's ending; otherwise as write_picture.
bool write_picture_as(const QString& path, const QImage& image, const QByteArray& format,
                      int jpeg_quality = k_default_jpeg_quality, QString* error = nullptr);

// For tests: the writes that follow fail after this many bytes of the
// file have gone out, as on a full disk and with its reason ("No space left
// on device"); negative: writes succeed, as at start.
void fail_picture_writes_after(qint64 bytes);
