#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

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
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0);  // stale only when its process is gone
    m_acquired = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;
