#include "platform/gui/picture_reader.h"

#include "platform/atomic_file.h"
#include "platform/bounded_read.h"
#include "platform/gui/picture_codecs.h"
#include "platform/gui/picture_decode.h"
#include "platform/gui/picture_writer.h"
#include "platform/print/jpeg_pass_through.h"
#include "platform/program_clock.h"
#include "platform/test_mode.h"

#include <QBuffer>
#include <QImageReader>

// No file the cap lets through may be too small for a picture the decoder
// takes: the cap is the largest such picture stored uncompressed.
static_assert(file_caps::picture >= std::int64_t{k_picture_allocation_limit_mb} * 1024 * 1024);

namespace {

// The whole file, read through the bounded reader: a regular file of at most
// file_caps::picture bytes, opened without waiting, so a FIFO or an endless
// file named like a picture gives a reason and never holds the program.
bool read_picture_file(const QString& path, QByteArray& bytes, QString& reason,
                       std::optional<FileStamp>* stamp = nullptr)
{
    BoundedReadResult read = read_bounded_file(path, file_caps::picture);
    switch (read.status) {
    case BoundedRead::ok:
        bytes = std::move(read.bytes);
        if (stamp)
            *stamp = read.stamp;
        return true;
    case BoundedRead::missing:
        reason = QStringLiteral("file not found");
        return false;
    case BoundedRead::refused:
    case BoundedRead::failed:
        break;
    }
    reason = read.reason;
    return false;
}

// A JPEG decoded as its file stores it (not turned by its orientation
// tag) may be printed as the file's own bytes.
void remember_if_untouched_jpeg(const QImage& image, const QString& path, const QByteArray& bytes,
                                const std::optional<FileStamp>& stamp, const QDateTime& read_began)
{
    if (!passable_jpeg_frame(bytes))
        return;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    if (reader.autoTransform() && reader.transformation() != QImageIOHandler::TransformationNone)
        return;
    remember_jpeg_file(image, path, bytes, stamp, read_began);
}

// In the scripted mode every picture buffer a reader is about to make goes
// to the test log ("picture buffer: W x H"): what a file cost is seen from
// outside the program.
void trace_buffers_in_test_mode()
{
    static const bool traced = [] {
        if (test_mode::active())
            set_picture_buffer_watch([](QSize size) {
                test_mode::log(QStringLiteral("picture buffer"),
                               QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
            });
        return true;
    }();
    (void)traced;
}

}  // namespace

namespace {

QImage read_picture_file_at(const QString& path, const PictureSizeChoice& size_for, QSize* own_size, QString* error,
                            QByteArray* format)
{
    trace_buffers_in_test_mode();
    QString reason;
    QByteArray bytes;
    std::optional<FileStamp> stamp;
    const QDateTime read_began = program_clock::now();
    if (!read_picture_file(path, bytes, reason, &stamp)) {
        if (error)
            *error = reason;
        return {};
    }
    QSize own;
    const QImage image = decode_picture_bytes(bytes, path, size_for, own, reason);
    if (image.isNull() && error)
        *error = reason;
    if (!image.isNull() && own_size)
        *own_size = own;
    if (!image.isNull())
        remember_if_untouched_jpeg(image, path, bytes, stamp, read_began);
    if (!image.isNull() && format)
        *format = picture_bytes_format(bytes, path);
    return image;
}

}  // namespace

QImage read_picture(const QString& path, QString* error, QByteArray* format)
{
    return read_picture_file_at(path, {}, nullptr, error, format);
}

QImage read_picture_at(const QString& path, const PictureSizeChoice& size_for, QSize* own_size, QString* error)
{
    return read_picture_file_at(path, size_for, own_size, error, nullptr);
}

QByteArray picture_file_format(const QString& path)
{
    QString reason;
    QByteArray bytes;
    if (!read_picture_file(path, bytes, reason))
        return picture_format_by_ending(path);
    return picture_bytes_format(bytes, path);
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
    trace_buffers_in_test_mode();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QString reason;
    QSize own;
    QImage image = decode_with_reader(reader, bytes, {}, own, reason);
    if (image.isNull() && error)
        *error = reason.isEmpty() ? QStringLiteral("no readable picture") : reason;
    return image;
}
