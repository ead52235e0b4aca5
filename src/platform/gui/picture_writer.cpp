/*
 * Turns an image into file bytes and puts them under a path. write_picture settles the format from
 * the name and hands over to write_picture_as, which has encode_picture build all the bytes in
 * memory before any writing starts, so a failing encoder never reaches the old file. Formats of
 * the program's own go to its encoders, the others to QImageWriter. A byte limit shared by the
 * whole process, read at each write, can cut the writing short.
 */
#include "platform/gui/picture_writer.h"

#include "platform/atomic_file.h"
#include "platform/gui/metafile_writer.h"
#include "platform/gui/picture_codecs.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cerrno>

namespace {

qint64& failure_after()
{
    // Handed out by reference, so the setter and the writer share one value; 0 is a real limit
    // that fails at the first piece.
    static qint64 bytes = -1;
    return bytes;
}

// The pieces the bytes go out in: small enough that a failure part-way
// leaves a partial temporary file behind the scenes.
constexpr qsizetype k_piece = qsizetype(64) * 1024;

}  // namespace

QByteArray picture_format_for(const QString& path)
{
    QByteArray ending = QFileInfo(path).suffix().toLower().toLatin1();
    if (ending.isEmpty())
        return QByteArrayLiteral("bmp");
    // encode_picture compares with "jpeg" and "bmp" exactly: left as "jpg", a picture would miss
    // both the white ground and the quality.
    if (ending == "jpg")
        ending = "jpeg";
    else if (ending == "tif")
        ending = "tiff";
    else if (ending == "dib")
        ending = "bmp";
    if (is_own_picture_format(ending))
        return ending;
    return QImageWriter::supportedImageFormats().contains(ending) ? ending : QByteArray();
}

bool is_own_picture_format(const QByteArray& format)
{
    // Keep in step with the branches of encode_picture: a format named here without a branch there
    // would fall through to QImageWriter.
    return format == "tga" || format == "pcx" || format == "psd" || format == "wmf" || format == "emf";
}

QByteArray encode_picture(const QImage& image, const QByteArray& format, int jpeg_quality, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (image.isNull())
        return fail(QStringLiteral("no picture"));
    if (format == "tga")
        return encode_tga(image, error);
    if (format == "pcx")
        return encode_pcx(image, error);
    if (format == "psd")
        return encode_psd(image, error);
    if (format == "wmf")
        return encode_wmf(image, error);
    if (format == "emf")
        return encode_emf(image, error);
    QImage out = image;
    // Formats without transparency show transparent parts on white, as on
    // paper.
    if ((format == "jpeg" || format == "bmp") && image.hasAlphaChannel()) {
        out = QImage(image.size(), QImage::Format_RGB32);
        // A new QImage's pixels are uninitialised, so the white must come before the painter
        // blends over it.
        out.fill(Qt::white);
        QPainter painter(&out);
        painter.drawImage(0, 0, image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A quality of 101 or -1 becomes the default, not the nearest end of the range.
    if (format == "jpeg")
        writer.setQuality(jpeg_quality >= 0 && jpeg_quality <= 100 ? jpeg_quality : k_default_jpeg_quality);
    if (!writer.write(out))
        return fail(writer.errorString());
    buffer.close();
    // Callers take empty bytes as failure, so an empty result needs a reason too.
    if (bytes.isEmpty())
        return fail(QStringLiteral("the picture could not be encoded"));
    return bytes;
}

bool write_picture(const QString& path, const QImage& image, int jpeg_quality, QString* error)
{
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("no picture");
        return false;
    }
    const QByteArray format = picture_format_for(path);
    if (format.isEmpty()) {
        if (error)
            *error = QStringLiteral("no writer for the file's ending");
        return false;
    }
    return write_picture_as(path, image, format, jpeg_quality, error);
}

bool write_picture_as(const QString& path, const QImage& image, const QByteArray& format, int jpeg_quality,
                      QString* error)
{
    if (!is_own_picture_format(format) && !QImageWriter::supportedImageFormats().contains(format)) {
        if (error)
            *error = QStringLiteral("no writer for the format %1").arg(QString::fromLatin1(format));
        return false;
    }
    const QByteArray bytes = encode_picture(image, format, jpeg_quality, error);
    if (bytes.isEmpty())
        return false;

    const qint64 limit = failure_after();
    // Tells the simulated failure from a real one, whose own reason must stay in error.
    bool disk_full = false;
    const bool written = write_file_atomically_in_pieces(
        path,
        [&bytes, limit, &disk_full](const PieceWriter& put) {
        qint64 sent = 0;
        for (qsizetype at = 0; at < bytes.size(); at += k_piece) {
            const qsizetype n = std::min(k_piece, bytes.size() - at);
            // With a limit of 100,000 the first piece of 65,536 goes out whole; the second would
            // reach 131,072, so only 34,464 bytes of it are put. A file of exactly the limit
            // succeeds.
            if (limit >= 0 && sent + n > limit) {
                // Part of the piece goes out, then the disk "fails".
                put(bytes.constData() + at, static_cast<qsizetype>(limit - sent));
                disk_full = true;
                return false;
            }
            if (!put(bytes.constData() + at, n))
                return false;
            sent += n;
        }
        return true;
        },
        std::nullopt, error);
    // The simulated failure says what a real full disk says.
    if (!written && disk_full && error)
        *error = qt_error_string(ENOSPC);
    return written;
}

void fail_picture_writes_after(qint64 bytes)
{
    failure_after() = bytes;
}
