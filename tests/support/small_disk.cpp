#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString system_error(const char* what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

SmallDisk::SmallDisk(const QString& folder, qint64 bytes) : m_folder(folder)
{
    QDir().mkpath(folder);
    m_home_namespace = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (m_home_namespace < 0) {
        m_error = system_error("open /proc/thread-self/ns/mnt");
        return;
    }
    // A namespace of this thread alone: its file-system attributes first
    // (threads share them, and a shared set cannot change namespace).
    if (::unshare(CLONE_FS) != 0 || ::unshare(CLONE_NEWNS) != 0) {
        m_error = system_error("unshare");
        return;
    }
    // Nothing mounted here reaches the namespace it came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_error = system_error("mount --make-rprivate /");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) !=
        0) {
        m_error = system_error("mount tmpfs");
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_home_namespace < 0)
        return;
    // Back home: the namespace made here has no other member and goes, the
    // tmpfs with it.
    ::setns(m_home_namespace, CLONE_NEWNS);
    ::close(m_home_namespace);
}

bool SmallDisk::fill()
{
    if (!m_mounted)
        return false;
    const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/.filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char zeros[4096] = {};
    // Whole blocks first, then single bytes into what is left of the last.
    for (size_t piece : {sizeof zeros, size_t{1}}) {
        while (::write(fd, zeros, piece) > 0) {
        }
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

void SmallDisk::free()
{
    QFile::remove(m_folder + QStringLiteral("/.filler"));
}

std::unique_ptr<SmallDisk> small_disk_holding(const QString& folder, qint64 bytes)
{
    // Copied aside and back by a program started from this thread, which
    // sees the mount as this thread does.
    const QString aside = folder + QStringLiteral(".aside");
    QDir(aside).removeRecursively();
    const bool copied = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), folder, aside}) == 0;
    auto disk = std::make_unique<SmallDisk>(folder, bytes);
    if (disk->mounted() &&
        (!copied ||
         QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), aside + QStringLiteral("/."), folder}) != 0)) {
        disk->m_error = QStringLiteral("the files of ") + folder + QStringLiteral(" could not be put on the disk");
        disk->m_mounted = false;
    }
    QDir(aside).removeRecursively();
    return disk;
}
