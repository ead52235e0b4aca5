#include "freshen/temp_target.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace freshen {

namespace {

const QString k_prefix = QStringLiteral(".freshen-");
const QString k_suffix = QStringLiteral(".tmp");
constexpr int k_digits = 16;

}  // namespace

bool is_temp_target_name(const QString& name)
{
    if (name.size() != k_prefix.size() + k_digits + k_suffix.size() || !name.startsWith(k_prefix) ||
        !name.endsWith(k_suffix))
        return false;
    for (qsizetype i = k_prefix.size(); i < k_prefix.size() + k_digits; ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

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
            k_prefix +
            QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), k_digits, 16, QLatin1Char('0')) +
            k_suffix;
        const QString path = m_folder + u'/' + name;
        m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd >= 0) {
            m_path = path;
            return true;
        }
        if (errno != EEXIST)
            return failed();
    }
    return failed();
}

bool TempTarget::failed()
{
    m_error = errno;
    return false;
}

QString TempTarget::reason() const
{
    return m_error == 0 ? QString() : qt_error_string(m_error);
}

bool TempTarget::write_all(const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, static_cast<std::size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return failed();
        data += n;
        size -= n;
    }
    return true;
}

bool TempTarget::commit(mode_t mode, const QString& target)
{
    if (::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0)
        return failed();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return failed();
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
        return failed();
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
