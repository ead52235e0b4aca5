/*
 * Opens a path, judges the open descriptor with fstat and reads from it in 64 KB chunks up to a
 * cap. open_regular is the common way in: the readers keep its descriptor in an Fd, while
 * open_regular_file hands it to the caller. Refusals for type or size go through refuse, which
 * reports them; a missing file or a system error only comes back as status and reason. The cap is
 * checked against the size first and again with each chunk.
 */
#include "platform/bounded_read.h"

#include "platform/test_mode.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The printed line names the path, but the reason in the result is why alone, so callers add the
// path themselves if they show it.
BoundedReadResult refuse(const QString& path, const QString& why)
{
    const QString line = QStringLiteral("%1: %2").arg(path, why);
    std::fprintf(stderr, "refused: %s\n", line.toLocal8Bit().constData());
    test_mode::log(QStringLiteral("refused"), line);
    return {BoundedRead::refused, {}, why, std::nullopt};
}

QString system_reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Owns one descriptor and closes it on every return of the readers; -1 means nothing to close. A
// copy would close the same number twice, hence none is allowed.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

namespace {

// Opens path for reading when it is a regular file (links followed): the
// descriptor, or -1 with status and reason set. The type is judged on the
// opened file itself.
int open_regular(const QString& path, BoundedRead& status, QString& reason)
{
    if (path.isEmpty()) {
        status = BoundedRead::missing;
        reason = QStringLiteral("no file named");
        return -1;
    }
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer that never comes. It has no effect on a regular file's reads.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because later calls may overwrite errno. Only ENOENT counts as missing; a
        // denied right (EACCES), for instance, is failed.
        const int error = errno;
        status = error == ENOENT ? BoundedRead::missing : BoundedRead::failed;
        reason = system_reason(error);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        status = BoundedRead::failed;
        // The text is made before the close, which may change errno.
        reason = system_reason(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        const BoundedReadResult refused = refuse(path, QStringLiteral("not a regular file"));
        status = refused.status;
        reason = refused.reason;
        return -1;
    }
    return fd;
}

}  // namespace

int open_regular_file(const QString& path, QString* reason)
{
    BoundedRead status = BoundedRead::failed;
    QString why;
    const int fd = open_regular(path, status, why);
    // O_NONBLOCK was needed only for the open. The current flags are read first so that just this
    // one is cleared.
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    else if (reason)
        *reason = why;
    return fd;
}

namespace {

FileStamp stamp_of(const struct stat& st)
{
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    constexpr std::int64_t k_ns = 1000000000;
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * k_ns + st.st_mtim.tv_nsec,
                     static_cast<std::int64_t>(st.st_ctim.tv_sec) * k_ns + st.st_ctim.tv_nsec};
}

}  // namespace

BoundedReadResult read_bounded_file(const QString& path, std::int64_t max_bytes)
{
    BoundedRead status = BoundedRead::failed;
    QString why;
    const Fd fd(open_regular(path, status, why));
    if (fd.get() < 0)
        return {status, {}, why, std::nullopt};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return {BoundedRead::failed, {}, system_reason(errno), std::nullopt};
    const QString too_large = QStringLiteral("larger than %1 bytes").arg(max_bytes);
    // A file of exactly max_bytes passes. The check also bounds the reserve below, which takes the
    // size the file system reports.
    if (st.st_size > max_bytes)
        return refuse(path, too_large);

    // The size may change while the file is read: read until the end, but
    // never past the cap.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            // A signal broke the read before it gave any bytes, so the same read is simply tried
            // again.
            if (errno == EINTR)
                continue;
            return {BoundedRead::failed, {}, system_reason(errno), std::nullopt};
        }
        if (n == 0)
            break;
        // Tested before the append, so bytes never outgrows the cap: with a cap of 100, 90 bytes
        // held and 20 more read, the file is refused and the 90 are dropped.
        if (bytes.size() + n > max_bytes)
            return refuse(path, too_large);
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    BoundedReadResult result{BoundedRead::ok, {}, {}, std::nullopt};
    struct stat after {};
    // A change during the read does not fail it: the status stays ok and only the stamp is left
    // out. This must precede the move below, which takes the content out of bytes.
    if (::fstat(fd.get(), &after) == 0 && stamp_of(after) == stamp_of(st) && after.st_size == bytes.size())
        result.stamp = stamp_of(st);
    result.bytes = std::move(bytes);
    return result;
}

BoundedRead read_bounded_pieces(const QString& path, std::int64_t max_bytes,
                                const std::function<void(QByteArrayView)>& sink, QString* reason)
{
    // The wrapper always answers true, so this read goes on to the end of the file or a failure.
    return read_bounded_pieces_while(
        path, max_bytes,
        [&sink](QByteArrayView piece) {
        sink(piece);
        return true;
        },
        reason);
}

BoundedRead read_bounded_pieces_while(const QString& path, std::int64_t max_bytes,
                                      const std::function<bool(QByteArrayView)>& sink, QString* reason)
{
    const auto fail = [reason](BoundedRead status, const QString& why) {
        if (reason)
            *reason = why;
        return status;
    };
    BoundedRead status = BoundedRead::failed;
    QString why;
    const Fd fd(open_regular(path, status, why));
    if (fd.get() < 0)
        return fail(status, why);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(BoundedRead::failed, system_reason(errno));
    const QString too_large = QStringLiteral("larger than %1 bytes").arg(max_bytes);
    if (st.st_size > max_bytes)
        return fail(BoundedRead::refused, refuse(path, too_large).reason);

    // The size may change while the file is read: read until the end, but
    // never past the cap.
    std::int64_t total = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(BoundedRead::failed, system_reason(errno));
        }
        if (n == 0)
            break;
        total += n;
        // Checked before the chunk is handed over, so sink never gets more than max_bytes in
        // total, though it may already have earlier chunks when the refusal comes.
        if (total > max_bytes)
            return fail(BoundedRead::refused, refuse(path, too_large).reason);
        // The view points into buffer, which the next read overwrites: sink must copy what it
        // wants to keep.
        if (!sink(QByteArrayView(buffer, static_cast<qsizetype>(n))))
            break;
    }
    return BoundedRead::ok;
}
