#include "platform/gui/picture_decode.h"

#include "platform/gui/picture_codecs.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace {

// The size wanted for a picture of the given size; an invalid size for the
// picture's own.
QSize wanted_size(const PictureSizeChoice& size_for, QSize own)
{
    if (!size_for)
        return {};
    const QSize wanted = size_for(own);
    return wanted.isValid() && !wanted.isEmpty() && wanted != own ? wanted : QSize();
}

// Our own readers, chosen by the first bytes: PCX and Photoshop. False when
// the bytes are neither; otherwise image holds the picture or is null with
// the reason.
bool decode_own_format(const QByteArray& bytes, QImage& image, const PictureSizeChoice& size_for, QSize& own,
                       QString& reason)
{
    const QByteArray head = bytes.left(4);
    const bool pcx = looks_like_pcx(head);
    if (!pcx && !looks_like_psd(head))
        return false;
    image = pcx ? decode_pcx(bytes, k_picture_limit_bytes, &reason) : decode_psd(bytes, k_picture_limit_bytes, &reason);
    if (image.isNull())
        return true;
    own = image.size();
    if (const QSize wanted = wanted_size(size_for, own); wanted.isValid())
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

// Megabytes of 1,048,576 bytes, rounded up: a need just over a limit is
// never told as equal to it.
qint64 megabytes(qint64 bytes)
{
    constexpr qint64 k_mb = qint64{1024} * 1024;
    return (bytes + k_mb - 1) / k_mb;
}

// Why a JPEG's or a WebP file's decode would take more than its limit, the
// picture and the decoder's own store together; empty when it fits or the
// format holds nothing large beside its picture.
QString decode_refusal(const QByteArray& format, const QByteArray& bytes, qint64 max_bytes)
{
    const DecodeNeed need = format == "jpeg"   ? jpeg_decode_need(bytes)
                            : format == "webp" ? webp_decode_need(bytes)
                                               : DecodeNeed();
    const bool unbounded = need.arithmetic && k_unbounded_picture_limit_bytes < max_bytes;
    const qint64 limit = unbounded ? k_unbounded_picture_limit_bytes : max_bytes;
    if (need.bytes == 0 || need.bytes <= limit)
        return {};
    const QString kind = need.arithmetic    ? QStringLiteral("arithmetic-coded JPEG")
                         : format == "jpeg" ? QStringLiteral("JPEG")
                                            : QStringLiteral("WebP");
    QString why = QStringLiteral("%1 picture too large to decode (%2 x %3): it needs %4 MB, the limit is %5 MB")
                      .arg(kind)
                      .arg(need.size.width())
                      .arg(need.size.height())
                      .arg(megabytes(need.bytes))
                      .arg(megabytes(limit));
    if (unbounded)
        why += QStringLiteral(" for a picture whose data cannot bound its size");
    return why;
}

// A huge page, the unit the kernel can give a large picture's memory in.
constexpr std::size_t k_huge_page = std::size_t{2} * 1024 * 1024;

void free_picture(void* block)
{
    std::free(block);
}

// Where a reader decodes a large picture: memory the kernel may give in
// huge pages. Touching a fresh picture's memory a page of 4 KB at a time
// costs more than decoding into it (a 3000 x 2000 JPEG: some 6,000 page
// faults, several times the decoder's own work); in pages of 2 MB it is a
// dozen. Taken from the allocator like any picture's, a huge page longer,
// so that the picture can start on one. A null image, and the reader
// makes its own, for a small picture.
QImage huge_page_picture(QSize size, QImage::Format format)
{
    const QImage probe(1, 1, format);
    if (probe.isNull() || size.isEmpty())
        return {};
    const qsizetype line = ((qsizetype(size.width()) * probe.depth() + 31) / 32) * 4;
    const std::size_t bytes = std::size_t(line) * std::size_t(size.height());
    if (bytes < k_huge_page)
        return {};
    void* const block = std::malloc(bytes + k_huge_page);
    if (!block)
        return {};
    // The first huge-page boundary inside the block, reached from the block's
    // own pointer so that the compiler still knows where it points.
    const std::size_t past = reinterpret_cast<std::uintptr_t>(block) % k_huge_page;
    uchar* const data = static_cast<uchar*>(block) + (past == 0 ? 0 : k_huge_page - past);
    ::madvise(data, bytes, MADV_HUGEPAGE);
    QImage image(data, size.width(), size.height(), line, format, free_picture, block);
    if (image.isNull())
        free_picture(block);
    return image;
}

// The picture the reader decodes into: one of huge pages for a large JPEG
// or PNG read whole (their readers fill a picture they are given when its
// size and format are theirs); none for others.
QImage decode_target(QImageReader& reader, const QByteArray& format, QSize size)
{
    if ((format != "jpeg" && format != "png") || !size.isValid() || reader.scaledSize().isValid())
        return {};
    const QImage::Format own = reader.imageFormat();
    return own == QImage::Format_Invalid ? QImage() : huge_page_picture(size, own);
}

// One cap for every reader of the process, set before the first read.
void limit_allocations()
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(k_picture_allocation_limit_mb);
        return true;
    }();
    (void)limited;
}

}  // namespace

QByteArray picture_format_by_ending(const QString& name)
{
    const QString lower = name.toLower();
    for (const char* ending : {".tga", ".icb", ".vda", ".vst"})
        if (lower.endsWith(QLatin1String(ending)))
            return QByteArrayLiteral("tga");
    if (lower.endsWith(QLatin1String(".dib")))
        return QByteArrayLiteral("bmp");
    return {};
}

// The size a file claims is checked before anything is decoded, whether or
// not the format's plugin honours the allocation limit itself; and so is,
// for the formats whose readers make the picture first and then read it
// pixel by pixel, whether the file's data can fill that size at all.
QImage decode_with_reader(QImageReader& reader, const QByteArray& bytes, const PictureSizeChoice& size_for, QSize& own,
                          QString& reason, qint64 max_bytes, const std::function<void()>& before_decode)
{
    limit_allocations();
    // The X bitmap reader decodes the whole picture to tell whether it can
    // read the bytes at all: X bitmap data is judged before any reader is
    // asked.
    if (const QString shortfall = claimed_pixels_shortfall("xbm", bytes); !shortfall.isEmpty()) {
        reason = shortfall;
        return {};
    }
    // Asked first, while the reader is at the start of the bytes: no reader
    // that knows them, no picture (and no buffer made for one).
    const QByteArray format = reader.format();
    if (format.isEmpty()) {
        reason = QStringLiteral("no readable picture");
        return {};
    }
    QBuffer pixels_first;
    // The reader goes back to its own device before the buffer above ends.
    struct DeviceBack {
        QImageReader& reader;
        QIODevice* own = nullptr;
        ~DeviceBack()
        {
            if (own)
                reader.setDevice(own);
        }
    } device_back{reader};
    if (format == "tga") {
        if (const QByteArray plain = targa_pixels_first(bytes); !plain.isNull()) {
            pixels_first.setData(plain);
            pixels_first.open(QIODevice::ReadOnly);
            device_back.own = reader.device();
            reader.setDevice(&pixels_first);
            reader.setFormat(format);
        }
    }
    // A GIF's first frame may reach past the screen its header tells: the
    // picture the reader makes for it is checked before it is made, and
    // before the reader is asked its size (it reads the frame to tell it).
    if (const QSize extent = format == "gif" ? gif_picture_extent(bytes) : QSize(); extent.isValid()) {
        if (qint64(extent.width()) * extent.height() * 4 > max_bytes) {
            reason = QStringLiteral("picture too large (%1 x %2)").arg(extent.width()).arg(extent.height());
            return {};
        }
    }
    const QSize size = reader.size();
    if (size.isValid()) {
        const qint64 pixel_bytes = qint64(size.width()) * size.height() * 4;
        if (pixel_bytes > max_bytes) {
            reason = QStringLiteral("picture too large (%1 x %2)").arg(size.width()).arg(size.height());
            return {};
        }
        if (const QSize wanted = wanted_size(size_for, size); wanted.isValid())
            reader.setScaledSize(wanted);
    }
    if (const QString shortfall = claimed_pixels_shortfall(format, bytes); !shortfall.isEmpty()) {
        reason = shortfall;
        return {};
    }
    if (const QString refusal = decode_refusal(format, bytes, max_bytes); !refusal.isEmpty()) {
        reason = refusal;
        return {};
    }
    if (before_decode)
        before_decode();
    report_picture_buffer(reader.scaledSize().isValid() ? reader.scaledSize() : size);
    // Read into the only reference to the target, or the reader would
    // decode into a copy of its own.
    QImage image = decode_target(reader, format, size);
    if (!reader.read(&image) || image.isNull()) {
        reason = reader.errorString();
        return {};
    }
    // What a reader claims is not always what it makes: a GIF's frames may
    // reach far past the screen size its header tells.
    const bool scaled = reader.scaledSize().isValid();
    if (!scaled && qint64(image.width()) * image.height() * 4 > max_bytes) {
        reason = QStringLiteral("picture too large (%1 x %2)").arg(image.width()).arg(image.height());
        return {};
    }
    own = scaled ? size : image.size();
    // A file that tells its size only by being decoded is scaled after.
    if (!size.isValid())
        if (const QSize wanted = wanted_size(size_for, own); wanted.isValid())
            image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Qt's Targa reader takes only files with the TrueVision 2.0 footer, which
// the older files of the family (".icb", ".vda", ".vst" and many ".tga")
// never had. Bytes without one are read with an empty footer added: the
// picture itself is the same in both versions.
QImage decode_targa_bytes(const QByteArray& bytes, const PictureSizeChoice& size_for, QSize& own, QString& reason,
                          qint64 max_bytes)
{
    static constexpr char k_signature[] = "TRUEVISION-XFILE.";  // with its NUL, 18 bytes
    QByteArray footed = bytes;
    if (!footed.endsWith(QByteArray(k_signature, sizeof k_signature))) {
        // No extension area, no developer directory, then the signature.
        footed.append(QByteArray(8, '\0'));
        footed.append(k_signature, sizeof k_signature);
    }
    QBuffer buffer;
    buffer.setData(footed);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArrayLiteral("tga"));
    // Read as Targa or not at all: the content was asked first, and the
    // footer added above must not let another reader take more bytes than
    // the file had.
    reader.setAutoDetectImageFormat(false);
    return decode_with_reader(reader, footed, size_for, own, reason, max_bytes);
}

namespace {

// decode_picture_bytes, and with file decode_picture_file.
QImage decode_picture(QByteArray& bytes, QIODevice* file, const QString& name, const PictureSizeChoice& size_for,
                      QSize& own, QString& reason)
{
    QImage image;
    if (decode_own_format(bytes, image, size_for, own, reason))
        return image;
    const QByteArray format = picture_format_by_ending(name);
    {
        QBuffer buffer;
        QIODevice* device = file;
        if (!device || !device->seek(0)) {
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            device = &buffer;
        }
        QImageReader by_content(device);
        by_content.setDecideFormatFromContent(true);
        // The readers by the name's ending below take the bytes after
        // this one failed: they are held while it decodes.
        std::function<void()> let_go;
        if (device == file && format.isEmpty())
            let_go = [&bytes] { bytes = QByteArray(); };
        image = decode_with_reader(by_content, bytes, size_for, own, reason, k_picture_limit_bytes, let_go);
    }
    if (image.isNull()) {
        if (format == "tga") {
            image = decode_targa_bytes(bytes, size_for, own, reason);
        } else if (!format.isEmpty()) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader by_name(&buffer, format);
            image = decode_with_reader(by_name, bytes, size_for, own, reason);
        }
    }
    if (image.isNull() && reason.isEmpty())
        reason = QStringLiteral("no readable picture");
    return image;
}

}  // namespace

QImage decode_picture_bytes(const QByteArray& bytes, const QString& name, const PictureSizeChoice& size_for, QSize& own,
                            QString& reason)
{
    QByteArray held = bytes;
    return decode_picture(held, nullptr, name, size_for, own, reason);
}

QImage decode_picture_file(QByteArray& bytes, QIODevice& file, const QString& name, const PictureSizeChoice& size_for,
                           QSize& own, QString& reason)
{
    return decode_picture(bytes, &file, name, size_for, own, reason);
}

QByteArray picture_bytes_format(const QByteArray& bytes, const QString& name)
{
    const QByteArray head = bytes.left(4);
    if (looks_like_pcx(head))
        return QByteArrayLiteral("pcx");
    if (looks_like_psd(head))
        return QByteArrayLiteral("psd");
    // The reader the name's ending names has the first word, as when the
    // platform is given a file: some readers claim files of other formats
    // (the icon reader takes many Targa files for its own).
    const QByteArray ending = QFileInfo(name).suffix().toLower().toLatin1();
    if (!ending.isEmpty() && QImageReader::supportedImageFormats().contains(ending)) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader by_ending(&buffer, ending);
        by_ending.setAutoDetectImageFormat(false);
        if (by_ending.canRead())
            return ending == "jpg" ? QByteArrayLiteral("jpeg") : ending == "tif" ? QByteArrayLiteral("tiff") : ending;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray by_content = QImageReader::imageFormat(&buffer);
    return by_content.isEmpty() ? picture_format_by_ending(name) : by_content;
}
