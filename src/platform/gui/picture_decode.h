#pragma once
// The picture reader's decoding, on bytes already in memory: no file is
// opened here. picture_reader.cpp reads a file through the bounded reader
// and hands its bytes here; the fuzz programs hand arbitrary bytes.

#include "platform/gui/picture_reader.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QIODevice;
class QImageReader;

// The picture of a file's bytes, its format told by the content; name is the
// file's name, whose ending picks Targa or a Windows bitmap when the content
// names no format. A null image and the reason on failure. own receives the
// picture's own size on success.
QImage decode_picture_bytes(const QByteArray& bytes, const QString& name, const PictureSizeChoice& size_for, QSize& own,
                            QString& reason);

// The same, with the file's bytes in bytes for every check and file giving
// the same bytes again from its start: a platform reader that may decode
// the file's pixels takes them from file, bytes let go (emptied) once every
// check on them is done, so a large file is not held whole beside its
// picture. bytes are kept to the end when the name's ending names a reader
// that may have to try them after the content's reader failed.
QImage decode_picture_file(QByteArray& bytes, QIODevice& file, const QString& name, const PictureSizeChoice& size_for,
                           QSize& own, QString& reason);

// The decoded size (4 bytes a pixel) above which a picture is refused.
inline constexpr qint64 k_picture_limit_bytes = qint64(k_picture_allocation_limit_mb) * 1024 * 1024;

// The cap on decoding a picture whose data cannot bound its size: an
// arithmetic-coded JPEG, whose header of a hundred bytes may claim any
// size and decode it from no data at all. 8 MB holds a CD cover scanned at
// 300 dpi (1,417 x 1,417 pixels, coded sequentially; a progressive one
// needs 14 MB with its coefficients) and keeps what such a file can cost
// to about a fifth of the program's own memory at a bare start.
inline constexpr qint64 k_unbounded_picture_limit_bytes = qint64(8) * 1024 * 1024;

// The bytes read as a Targa file, whether or not they end with the
// TrueVision 2.0 footer; a null image and the reason on failure. A picture
// above max_bytes is refused before it is decoded.
QImage decode_targa_bytes(const QByteArray& bytes, const PictureSizeChoice& size_for, QSize& own, QString& reason,
                          qint64 max_bytes = k_picture_limit_bytes);

// The kind of picture the bytes hold ("jpeg", "png", "pcx", "psd" ...), the
// name's ending deciding when the content does not; empty when no reader
// knows it.
QByteArray picture_bytes_format(const QByteArray& bytes, const QString& name);

// The reader named by a name's ending when the content names none ("tga"
// for the Targa family, "bmp" for ".dib"); empty for any other name.
QByteArray picture_format_by_ending(const QString& name);

// Reads with the reader set up over bytes, at the size size_for chooses
// (none: whole), after checking the size the file claims against max_bytes
// and against what its data can fill (claimed_pixels_shortfall), and a
// JPEG's or WebP file's whole decode (jpeg_decode_need, webp_decode_need)
// against max_bytes, or against k_unbounded_picture_limit_bytes when lower
// for an arithmetic-coded JPEG. before_decode, when given, is called once
// every check passed, just before the pixels are decoded: bytes are not
// looked at after it.
QImage decode_with_reader(QImageReader& reader, const QByteArray& bytes, const PictureSizeChoice& size_for, QSize& own,
                          QString& reason, qint64 max_bytes = k_picture_limit_bytes,
                          const std::function<void()>& before_decode = {});
