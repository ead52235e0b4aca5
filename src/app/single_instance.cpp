#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errno_text(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The folder for the lock files, or the empty text with why none fits.
QString lock_folder(QString* problem)
{
    QStringList refused;
    // The session's runtime folder is the session's to make: it is used as
    // it is or not at all.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString why = private_folder_problem(runtime, false);
        if (why.isEmpty())
            return runtime;
        refused << runtime + QStringLiteral(" ") + why;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) {
        const QString own = cache + QStringLiteral("/Tessaly/locks");
        const QString why = private_folder_problem(own, true);
        if (why.isEmpty())
            return own;
        refused << own + QStringLiteral(" ") + why;
    } else {
        refused << QStringLiteral("the user has no cache folder");
    }
    *problem = refused.join(QStringLiteral("; "));
    return {};
}

}  // namespace

QString private_folder_problem(const QString& path, bool create)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        const int error = errno;
        if (error != ENOENT || !create)
            return QStringLiteral("cannot be used: ") + errno_text(error);
        // The parents are the user's own folders (the cache folder); the
        // folder itself is closed to others from the start.
        const QString parent = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(parent))
            return QStringLiteral("cannot be made: its parent folder cannot be made");
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("cannot be made: ") + errno_text(errno);
        // Looked at again: another process may have made it first.
        if (::lstat(native.constData(), &st) != 0)
            return QStringLiteral("cannot be used: ") + errno_text(errno);
    }
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("is a link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("is not a folder");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user");
    // Others who may write there could put a lock file of theirs in place.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("may be written by other users");
    return {};
}

SingleInstance::SingleInstance(const QString& name, const QString& folder)
{
    const QString dir = lock_folder(&m_problem);
    if (dir.isEmpty())
        return;
    const QByteArray id = QCryptographicHash::hash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).toUtf8(),
                                                   QCryptographicHash::Sha1)
                              .toHex()
                              .left(16);
    m_path = dir + "/" + name + "-" + QString::number(::getuid()) + "-" + QString::fromLatin1(id) + ".lock";
    // The lock is the kernel's, on the open file: it goes with the process
    // however that ends, so a lock left behind by a crash is never in the
    // way and the file itself can stay. Nothing is written. The descriptor
    // is not passed on to the programs this one starts: a companion that
    // outlives the program must not hold its lock.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        const int error = errno;
        m_problem = m_path + QStringLiteral(" cannot be opened: ") + errno_text(error);
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::acquired;
    } else if (errno == EWOULDBLOCK) {
        m_state = State::running;
    } else {
        const int error = errno;
        m_problem = m_path + QStringLiteral(" cannot be locked: ") + errno_text(error);
    }
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
