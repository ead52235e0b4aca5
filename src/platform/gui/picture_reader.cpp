#include "platform/gui/picture_reader.h"

#include "platform/atomic_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

// The reader a name asks for when the content names none: Targa files carry
// no signature, and ".dib" is the bitmap format under another name.
QByteArray format_by_ending(const QString& path)
{
    const QString lower = path.toLower();
    for (const char* ending : {".tga", ".icb", ".vda", ".vst"})
        if (lower.endsWith(QLatin1String(ending)))
            return QByteArrayLiteral("tga");
    if (lower.endsWith(QLatin1String(".dib")))
        return QByteArrayLiteral("bmp");
    return {};
}

// Reads with the reader set up; a null image and the reason on failure. The
// size a file claims is checked before anything is decoded, whether or not
// the format's plugin honours the allocation limit itself.
QImage read_with(QImageReader& reader, QString& reason)
{
    const QSize size = reader.size();
    if (size.isValid()) {
        const qint64 bytes = qint64(size.width()) * size.height() * 4;
        if (bytes > qint64(k_picture_allocation_limit_mb) * 1024 * 1024) {
            reason = QStringLiteral("picture too large (%1 x %2)").arg(size.width()).arg(size.height());
            return {};
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        reason = reader.errorString();
    return image;
}

// Qt's Targa reader takes only files with the TrueVision 2.0 footer, which
// the older files of the family (".icb", ".vda", ".vst" and many ".tga")
// never had. A file without one is read with an empty footer added: the
// picture itself is the same in both versions.
QImage read_targa(const QString& path, QString& reason)
{
    static constexpr char k_signature[] = "TRUEVISION-XFILE.";  // with its NUL, 18 bytes
    QFile file(path);
    // Bigger than any picture the limit lets through, with its header.
    const qint64 largest = qint64(k_picture_allocation_limit_mb) * 1024 * 1024 + 65536;
    if (!file.open(QIODevice::ReadOnly) || file.size() > largest) {
        reason = file.isOpen() ? QStringLiteral("file too large") : file.errorString();
        return {};
    }
    QByteArray bytes = file.readAll();
    if (!bytes.endsWith(QByteArray(k_signature, sizeof k_signature))) {
        // No extension area, no developer directory, then the signature.
        bytes.append(QByteArray(8, '\0'));
        bytes.append(k_signature, sizeof k_signature);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArrayLiteral("tga"));
    return read_with(reader, reason);
}

}  // namespace

QImage read_picture(const QString& path, QString* error)
{
    // One cap for every reader of the process, set before the first read.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(k_picture_allocation_limit_mb);
        return true;
    }();
    (void)limited;

    QString reason;
    QImageReader by_content(path);
    by_content.setDecideFormatFromContent(true);
    QImage image = read_with(by_content, reason);
    if (image.isNull()) {
        const QByteArray format = format_by_ending(path);
        if (format == "tga") {
            image = read_targa(path, reason);
        } else if (!format.isEmpty()) {
            QImageReader by_name(path, format);
            image = read_with(by_name, reason);
        }
    }
    if (image.isNull() && error)
        *error = reason.isEmpty() ? QStringLiteral("no readable picture") : reason;
    return image;
}

bool write_jpeg_file(const QImage& picture, const QString& path, int quality, QString* error)
{
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("no picture");
        return false;
    }
    // JPEG has no transparency: transparent parts show on white, as on paper.
    QImage flat = picture;
    if (picture.hasAlphaChannel()) {
        flat = QImage(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArrayLiteral("jpeg"));
    writer.setQuality(quality);
    if (!writer.write(flat)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    buffer.close();
    return write_file_atomically(path, bytes, std::nullopt, error);
}
