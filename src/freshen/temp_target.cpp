#include "freshen/temp_target.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace freshen {

TempTarget::TempTarget(QString folder) : m_folder(std::move(folder)) {}

TempTarget::~TempTarget()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
}

bool TempTarget::open()
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name =
            QStringLiteral(".freshen-%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QString path = m_folder + u'/' + name;
        m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd >= 0) {
            m_path = path;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool TempTarget::write_all(const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, static_cast<std::size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool TempTarget::commit(mode_t mode, const QString& target)
{
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0)
        return false;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return false;
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    m_path.clear();
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace freshen
