#include "platform/atomic_file.h"

#include <QSaveFile>

namespace {

bool failed(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

}  // namespace

bool write_file_atomically(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> mode,
                           QString* reason)
{
    if (path.isEmpty())
        return failed(reason, QStringLiteral("no file named"));
    QSaveFile file(path);
    // Unbuffered: a write that fails (a full disk) then fails here. Through
    // the device's buffer the failure would come only with the flush inside
    // commit(), which does not count it, and the empty temporary file would
    // be renamed over the old file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(reason, file.errorString());
    if (mode)
        file.setPermissions(*mode);
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return failed(reason, error);
    }
    if (!file.commit())
        return failed(reason, file.errorString());
    return true;
}
