#include "platform/gui/picture_reader.h"

#include "platform/atomic_file.h"
#include "platform/gui/picture_codecs.h"
#include "platform/gui/picture_writer.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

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

// The size wanted for a picture of the given size; an invalid size for the
// picture's own.
QSize wanted_size(const PictureSizeChoice& size_for, QSize own)
{
    if (!size_for)
        return {};
    const QSize wanted = size_for(own);
    return wanted.isValid() && !wanted.isEmpty() && wanted != own ? wanted : QSize();
}

// Reads with the reader set up, at the size size_for chooses (none: whole);
// a null image and the reason on failure. The size a file claims is checked
// before anything is decoded, whether or not the format's plugin honours the
// allocation limit itself.
QImage read_with(QImageReader& reader, QString& reason, const PictureSizeChoice& size_for, QSize& own)
{
    const QSize size = reader.size();
    if (size.isValid()) {
        const qint64 bytes = qint64(size.width()) * size.height() * 4;
        if (bytes > qint64(k_picture_allocation_limit_mb) * 1024 * 1024) {
            reason = QStringLiteral("picture too large (%1 x %2)").arg(size.width()).arg(size.height());
            return {};
        }
        if (const QSize wanted = wanted_size(size_for, size); wanted.isValid())
            reader.setScaledSize(wanted);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        reason = reader.errorString();
        return image;
    }
    own = size.isValid() ? size : image.size();
    // A file that tells its size only by being decoded is scaled after.
    if (!size.isValid())
        if (const QSize wanted = wanted_size(size_for, own); wanted.isValid())
            image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The largest file any reader here takes whole into memory: bigger than any
// picture the limit lets through, with its header.
constexpr qint64 k_largest_file = qint64(k_picture_allocation_limit_mb) * 1024 * 1024 + 65536;

// Our own readers, chosen by the file's first bytes: PCX and Photoshop.
// False when the file is neither; otherwise image holds the picture or is
// null with the reason.
bool read_own_format(const QString& path, QImage& image, QString& reason, const PictureSizeChoice& size_for, QSize& own)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.peek(4);
    const bool pcx = looks_like_pcx(head);
    if (!pcx && !looks_like_psd(head))
        return false;
    if (file.size() > k_largest_file) {
        reason = QStringLiteral("file too large");
        return true;
    }
    const QByteArray bytes = file.readAll();
    const qint64 limit = qint64(k_picture_allocation_limit_mb) * 1024 * 1024;
    image = pcx ? decode_pcx(bytes, limit, &reason) : decode_psd(bytes, limit, &reason);
    if (image.isNull())
        return true;
    own = image.size();
    if (const QSize wanted = wanted_size(size_for, own); wanted.isValid())
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

// Qt's Targa reader takes only files with the TrueVision 2.0 footer, which
// the older files of the family (".icb", ".vda", ".vst" and many ".tga")
// never had. A file without one is read with an empty footer added: the
// picture itself is the same in both versions.
QImage read_targa(const QString& path, QString& reason, const PictureSizeChoice& size_for, QSize& own)
{
    static constexpr char k_signature[] = "TRUEVISION-XFILE.";  // with its NUL, 18 bytes
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > k_largest_file) {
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
    return read_with(reader, reason, size_for, own);
}

}  // namespace

QImage read_picture(const QString& path, QString* error)
{
    return read_picture_at(path, {}, nullptr, error);
}

QImage read_picture_at(const QString& path, const PictureSizeChoice& size_for, QSize* own_size, QString* error)
{
    // One cap for every reader of the process, set before the first read.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(k_picture_allocation_limit_mb);
        return true;
    }();
    (void)limited;

    QString reason;
    QSize own;
    QImage own_format;
    if (read_own_format(path, own_format, reason, size_for, own)) {
        if (own_format.isNull() && error)
            *error = reason;
        if (!own_format.isNull() && own_size)
            *own_size = own;
        return own_format;
    }
    QImageReader by_content(path);
    by_content.setDecideFormatFromContent(true);
    QImage image = read_with(by_content, reason, size_for, own);
    if (image.isNull()) {
        const QByteArray format = format_by_ending(path);
        if (format == "tga") {
            image = read_targa(path, reason, size_for, own);
        } else if (!format.isEmpty()) {
            QImageReader by_name(path, format);
            image = read_with(by_name, reason, size_for, own);
        }
    }
    if (image.isNull() && error)
        *error = reason.isEmpty() ? QStringLiteral("no readable picture") : reason;
    if (!image.isNull() && own_size)
        *own_size = own;
    return image;
}

QByteArray picture_file_format(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.peek(4);
        if (looks_like_pcx(head))
            return QByteArrayLiteral("pcx");
        if (looks_like_psd(head))
            return QByteArrayLiteral("psd");
    }
    const QByteArray by_content = QImageReader::imageFormat(path);
    return by_content.isEmpty() ? format_by_ending(path) : by_content;
}

bool write_jpeg_file(const QImage& picture, const QString& path, int quality, QString* error)
{
    const QByteArray bytes = encode_picture(picture, QByteArrayLiteral("jpeg"), quality, error);
    if (bytes.isEmpty())
        return false;
    return write_file_atomically(path, bytes, std::nullopt, error);
}

QImage read_picture_data(const QByteArray& bytes, QString* error)
{
    QImageReader::setAllocationLimit(k_picture_allocation_limit_mb);
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QString reason;
    QSize own;
    QImage image = read_with(reader, reason, {}, own);
    if (image.isNull() && error)
        *error = reason.isEmpty() ? QStringLiteral("no readable picture") : reason;
    return image;
}
