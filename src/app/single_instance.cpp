#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString lock_folder()
{
    // The runtime folder is private to the user; the temporary folder stands
    // in where a session has none.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QFileInfo(dir).isWritable())
        dir = QDir::tempPath();
    return dir;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder)
{
    const QByteArray id = QCryptographicHash::hash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).toUtf8(),
                                                   QCryptographicHash::Sha1)
                              .toHex()
                              .left(16);
    m_path = lock_folder() + "/" + name + "-" + QString::number(::getuid()) + "-" + QString::fromLatin1(id) + ".lock";
    // The lock is the kernel's, on the open file: it goes with the process
    // however that ends, so a lock left behind by a crash is never in the
    // way and the file itself can stay. Nothing is written. The descriptor
    // is not passed on to the programs this one starts: a companion that
    // outlives the program must not hold its lock.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    m_acquired = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
