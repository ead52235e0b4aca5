#include "net/url_path.h"

#include <QStringList>
#include <QUrl>

namespace net {

QString encode_url_path(const QString& path)
{
    const QStringList parts = path.split('/');
    QStringList out;
    out.reserve(parts.size());
    for (const QString& p : parts)
        out << QString::fromLatin1(QUrl::toPercentEncoding(p));
    return out.join('/');
}

}  // namespace net
