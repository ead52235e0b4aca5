#pragma once
// A JPEG picture printed whole reaches the PDF as the file's own bytes.
//
// Qt's PDF writer encodes every picture again (a second lossy generation,
// and a larger file than the picture). When the picture drawn is the very
// image decoded from a JPEG file, unchanged since (its cache key is the
// decoded image's: any change to a QImage's pixels gives it a new one), the
// PDF's image object for it can take the file's bytes instead: PDF readers
// decode a baseline or progressive JPEG of 8-bit grey or YCbCr samples
// themselves (DCTDecode). Anything else keeps Qt's encoding.
//
// The file is remembered, not held in memory: it is read again when the
// PDF is written and used only when it still holds the same bytes. Hashing
// every picture read would slow every open for the few that are printed,
// so a file last changed well before it was read is remembered by its
// stamp alone (any write since moves it); only a file changed just before
// the read, when a second write could fall within the same tick of the
// file system's clock and leave the stamp as it was, is remembered by its
// SHA-256 as well.

#include "platform/bounded_read.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// The frame of a JPEG file that a PDF reader decodes as it is: its size and
// its number of colour components (1 grey, 3 colour); none for a file that
// is no such JPEG (another format, 12-bit or arithmetic-coded, CMYK, cut
// short before its frame header).
struct JpegFrame {
    QSize size;
    int components = 0;
};
std::optional<JpegFrame> passable_jpeg_frame(const QByteArray& bytes);

// What remembering a JPEG file takes from its bytes, taken while they are
// held (the picture may be decoded after they are let go): its passable
// frame, its length, and its stamp or, for a file not settled when read,
// its SHA-256.
struct JpegFileNote {
    JpegFrame frame;
    qsizetype length = 0;
    std::optional<FileStamp> stamp;
    QByteArray sha256;
};

// The note of a JPEG file whose bytes were bytes, read with the stamp stamp
// (none when the file changed while read) by a read that began at
// read_began on the program's clock; none when its frame is not passable.
std::optional<JpegFileNote> note_jpeg_file(const QByteArray& bytes, const std::optional<FileStamp>& stamp,
                                           const QDateTime& read_began);

// Notes that picture was decoded whole from the JPEG file path, noted as
// note: nothing happens unless the frame is of the picture's size. The
// last few pictures are remembered.
void remember_jpeg_file(const QImage& picture, const QString& path, const JpegFileNote& note);

// The bytes of the JPEG file picture was decoded from, when the picture is
// unchanged since and the file still holds the same bytes; none otherwise.
std::optional<QByteArray> unchanged_jpeg_file(const QImage& picture);

// One picture a document draws, in the order Qt's PDF writer first meets
// it (it writes one image object per distinct picture, in that order).
struct DrawnPicture {
    QSize size;
    std::optional<QByteArray> jpeg;  // the file's bytes, when it may pass through
};

// Puts the JPEG bytes of drawn into the PDF Qt wrote (pdf, changed in
// place), in place of the image objects Qt encoded for those pictures, and
// moves the cross-reference table to match. The PDF is left as it was, and
// false answered, when its image objects do not pair one to one, in order
// and size, with drawn, or its layout is not the one Qt writes.
bool pass_jpegs_through(QByteArray& pdf, const QList<DrawnPicture>& drawn);
