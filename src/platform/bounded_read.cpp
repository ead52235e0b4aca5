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

BoundedReadResult refuse(const QString& path, const QString& why)
{
    const QString line = QStringLiteral("%1: %2").arg(path, why);
    std::fprintf(stderr, "refused: %s\n", line.toLocal8Bit().constData());
    test_mode::log(QStringLiteral("refused"), line);
    return {BoundedRead::refused, {}, why};
}

QString system_reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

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

BoundedReadResult read_bounded_file(const QString& path, std::int64_t max_bytes)
{
    if (path.isEmpty())
        return {BoundedRead::missing, {}, QStringLiteral("no file named")};
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer that never comes. It has no effect on a regular file's reads.
    const Fd fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            return {BoundedRead::missing, {}, system_reason(error)};
        return {BoundedRead::failed, {}, system_reason(error)};
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return {BoundedRead::failed, {}, system_reason(errno)};
    if (!S_ISREG(st.st_mode))
        return refuse(path, QStringLiteral("not a regular file"));
    const QString too_large = QStringLiteral("larger than %1 bytes").arg(max_bytes);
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
            if (errno == EINTR)
                continue;
            return {BoundedRead::failed, {}, system_reason(errno)};
        }
        if (n == 0)
            break;
        if (bytes.size() + n > max_bytes)
            return refuse(path, too_large);
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    return {BoundedRead::ok, bytes, {}};
}
