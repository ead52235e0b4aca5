#include "platform/atomic_file.h"

#include <QSaveFile>

bool write_file_atomically(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> mode)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (mode)
        file.setPermissions(*mode);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
