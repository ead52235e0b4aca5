#include "platform/gui/picture_reader.h"

#include "platform/atomic_file.h"
#include "platform/bounded_read.h"
#include "platform/gui/picture_codecs.h"
#include "platform/gui/picture_decode.h"
#include "platform/gui/picture_writer.h"
#include "platform/print/jpeg_pass_through.h"
#include "platform/program_clock.h"

#include <QBuffer>
#include <QHashFunctions>
#include <QImageReader>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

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
// tag) may be printed as the file's own bytes: what that takes of the
// bytes, noted before they are let go.
std::optional<JpegFileNote> note_if_untouched_jpeg(const QByteArray& bytes, const std::optional<FileStamp>& stamp,
                                                   const QDateTime& read_began)
{
    if (!passable_jpeg_frame(bytes))
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    if (reader.autoTransform() && reader.transformation() != QImageIOHandler::TransformationNone)
        return std::nullopt;
    return note_jpeg_file(bytes, stamp, read_began);
}

// The file whose bytes were read, read again from its start for the
// decoder, so that the bytes need not be held while it decodes. Each block
// is given only when it holds what the bytes held there (a hash keyed anew
// for each file, so no content can be made to match one): what is decoded
// is what was checked, even when the file is written in between, and
// nothing past the bytes' end is read. A block that differs fails the
// read, and differed() tells.
class CheckedFile final : public QIODevice {
public:
    explicit CheckedFile(const QByteArray& bytes)
        : m_length(bytes.size()), m_seed(static_cast<std::size_t>(QRandomGenerator::system()->generate64()))
    {
        for (qint64 at = 0; at < m_length; at += k_block)
            m_hashes.push_back(
                qHashBits(bytes.constData() + at, static_cast<std::size_t>(std::min(k_block, m_length - at)), m_seed));
    }
    ~CheckedFile() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // Opens path as the bounded reader does (a regular file only, never
    // waiting for a writer); false when it cannot.
    bool open_file(const QString& path)
    {
        m_fd = open_regular_file(path);
        return m_fd >= 0 && open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool differed() const { return m_differed; }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        qint64 done = 0;
        while (done < max && pos() + done < m_length) {
            const qint64 at = pos() + done;
            if (!load_block(at / k_block))
                return -1;
            const qint64 offset = at % k_block;
            const qint64 n = std::min(max - done, qint64(m_block.size()) - offset);
            std::memcpy(data + done, m_block.constData() + offset, static_cast<std::size_t>(n));
            done += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qint64 k_block = qint64{64} * 1024;

    bool load_block(qint64 index)
    {
        if (index == m_block_index)
            return true;
        m_block_index = -1;
        const qint64 start = index * k_block;
        const qint64 length = std::min(k_block, m_length - start);
        m_block.resize(static_cast<qsizetype>(length));
        qint64 got = 0;
        while (got < length) {
            const ssize_t n = ::pread(m_fd, m_block.data() + got, static_cast<std::size_t>(length - got), start + got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        if (got < length || qHashBits(m_block.constData(), static_cast<std::size_t>(length), m_seed) !=
                                m_hashes[static_cast<std::size_t>(index)]) {
            m_differed = true;
            setErrorString(QStringLiteral("the file changed while it was read"));
            return false;
        }
        m_block_index = index;
        return true;
    }

    int m_fd = -1;
    qint64 m_length;
    std::size_t m_seed;
    std::vector<std::size_t> m_hashes;
    QByteArray m_block;
    qint64 m_block_index = -1;
    bool m_differed = false;
};


QImage read_picture_file_at(const QString& path, const PictureSizeChoice& size_for, QSize* own_size, QString* error,
                            QByteArray* format)
{
    // The decoder takes the pixels from the file, checked against the bytes
    // read first; should the file change before they are decoded, it is
    // read again and decoded from memory.
    for (const bool from_file : {true, false}) {
        QString reason;
        QByteArray bytes;
        std::optional<FileStamp> stamp;
        const QDateTime read_began = program_clock::now();
        if (!read_picture_file(path, bytes, reason, &stamp)) {
            if (error)
                *error = reason;
            return {};
        }
        // What is told from the bytes is told now: they may be gone once
        // the picture is decoded.
        const std::optional<JpegFileNote> jpeg = note_if_untouched_jpeg(bytes, stamp, read_began);
        const QByteArray kind = format ? picture_bytes_format(bytes, path) : QByteArray();
        QSize own;
        QImage image;
        // A file that changed while it was read is taken as read.
        std::unique_ptr<CheckedFile> file;
        if (from_file && stamp) {
            file = std::make_unique<CheckedFile>(bytes);
            if (!file->open_file(path))
                file.reset();
        }
        if (file) {
            image = decode_picture_file(bytes, *file, path, size_for, own, reason);
            if (file->differed())
                continue;
        } else {
            image = decode_picture_bytes(bytes, path, size_for, own, reason);
        }
        if (image.isNull()) {
            if (error)
                *error = reason;
            return image;
        }
        if (own_size)
            *own_size = own;
        if (jpeg)
            remember_jpeg_file(image, path, *jpeg);
        if (format)
            *format = kind;
        return image;
    }
    return {};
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
