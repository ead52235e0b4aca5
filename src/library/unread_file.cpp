#include "library/unread_file.h"

#include <QFileInfo>

QString unread_file_cause(const QString& path, BoundedRead status, const QString& reason, std::int64_t cap,
                          const QString& kind)
{
    switch (status) {
    case BoundedRead::ok:
        return {};
    case BoundedRead::missing:
        return QStringLiteral("it is not there");
    case BoundedRead::refused: {
        // The size as it stands now: a file that grew past the cap while it
        // was read says so by its size too.
        const QFileInfo info(path);
        const std::int64_t size = info.exists() && info.isFile() ? info.size() : -1;
        if (size > cap)
            return QStringLiteral("it is %1 bytes, larger than the %2 bytes (%3 MB) %4 may be")
                .arg(size)
                .arg(cap)
                .arg(cap / file_caps::k_mib)
                .arg(kind);
        if (!info.isFile())
            return QStringLiteral("it is not a regular file");
        return QStringLiteral("it is ") + reason;
    }
    case BoundedRead::failed:
        break;
    }
    return reason.isEmpty() ? QStringLiteral("the system could not read it") : reason;
}
