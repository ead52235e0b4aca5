/*
 * Turns names and settings into parts of web addresses; the Qt-free helpers do the encoding and
 * host checks on UTF-8 bytes.
 */
#include "net/url_path.h"

#include "net/address_rules.h"

#include <QStringList>
#include <QUrl>

namespace net {

QString percent_encoded(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return QString::fromStdString(percent_encode_utf8(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

QString encode_url_path(const QString& path)
{
    const QStringList parts = path.split('/');
    QStringList out;
    out.reserve(parts.size());
    for (const QString& p : parts)
        out << percent_encoded(p);
    return out.join('/');
}

bool is_host_and_port(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return host_and_port_only(std::string_view(utf8.constData(), size_t(utf8.size())));
}

QUrl site_url(const QString& site, const QString& path)
{
    QString base = site.trimmed();
    if (base.isEmpty())
        return {};
    // Must come before parsing: in "localhost:8080" QUrl would take "localhost" for the scheme.
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("http://"));
    QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // Both path() and setPath() work on decoded text by default, so a "%" in path stands for
    // itself. A site path "/covers/" with path "/a" gives "/covers/a"; a bare "/" shrinks to
    // nothing.
    QString own_path = url.path();
    while (own_path.endsWith(QLatin1Char('/')))
        own_path.chop(1);
    url.setPath(own_path + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

}  // namespace net
