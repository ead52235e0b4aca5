/*
 * Builds each trap with direct system calls, so a failure's errno can be printed to stderr before
 * false is returned.
 */
#include "support/hostile_files.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool make_hostile_file(HostileFile kind, const QString& path, const QByteArray& head)
{
    // The unlink result is not checked: if an old entry stays, mkfifo and O_EXCL both fail with
    // EEXIST.
    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    if (kind == HostileFile::fifo) {
        if (::mkfifo(native.constData(), 0600) == 0)
            return true;
        std::fprintf(stderr, "mkfifo %s: %s\n", native.constData(), std::strerror(errno));
        return false;
    }
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "create %s: %s\n", native.constData(), std::strerror(errno));
        return false;
    }
    // ftruncate only extends the length, so everything after head is a hole that reads as zeros;
    // an empty head passes as 0 == 0.
    const bool ok = ::write(fd, head.constData(), std::size_t(head.size())) == head.size() &&
                    ::ftruncate(fd, off_t(k_endless_file_size)) == 0;
    if (!ok)
        std::fprintf(stderr, "fill %s: %s\n", native.constData(), std::strerror(errno));
    ::close(fd);
    return ok;
}

const char* hostile_name(HostileFile kind)
{
    return kind == HostileFile::fifo ? "a FIFO" : "an endless file";
}
