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
    return write_file_atomically_in_pieces(
        path, [&bytes](const PieceWriter& write) { return write(bytes.constData(), bytes.size()); }, mode, reason);
}

bool write_file_atomically_in_pieces(const QString& path, const std::function<bool(const PieceWriter&)>& fill,
                                     std::optional<QFileDevice::Permissions> mode, QString* reason)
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
    bool write_failed = false;
    QString write_error;
    const PieceWriter write = [&](const char* data, qsizetype size) {
        if (write_failed)
            return false;
        if (size > 0 && file.write(data, size) != size) {
            write_failed = true;
            write_error = file.errorString();
            return false;
        }
        return true;
    };
    const bool complete = fill(write);
    if (write_failed || !complete) {
        // The temporary file goes with the QSaveFile; the old file is untouched.
        file.cancelWriting();
        return failed(reason, write_failed ? write_error : QStringLiteral("the new content could not be made"));
    }
    if (!file.commit())
        return failed(reason, file.errorString());
    return true;
}
