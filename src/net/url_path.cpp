#include "net/url_path.h"

#include <QStringList>
#include <QUrl>

namespace net {
namespace {

bool is_ascii_alnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool is_ascii_digit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool is_ascii_hex_digit(QChar c)
{
    const char16_t u = c.unicode();
    return is_ascii_digit(c) || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

}  // namespace

QString percent_encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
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
    // Checked by hand: a pattern match would cost its compilation in every
    // run of the transfer program, for one host setting.
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (n > 0 && text.at(0) == QLatin1Char('[')) {
        i = 1;
        while (i < n &&
               (is_ascii_hex_digit(text.at(i)) || text.at(i) == QLatin1Char(':') || text.at(i) == QLatin1Char('.')))
            ++i;
        if (i == 1 || i == n || text.at(i) != QLatin1Char(']'))
            return false;
        ++i;
    } else {
        while (i < n &&
               (is_ascii_alnum(text.at(i)) || text.at(i) == QLatin1Char('.') || text.at(i) == QLatin1Char('-')))
            ++i;
        if (i == 0 || !is_ascii_alnum(text.at(0)) || !is_ascii_alnum(text.at(i - 1)))
            return false;
    }
    if (i == n)
        return true;
    if (text.at(i) != QLatin1Char(':'))
        return false;
    const qsizetype digits = n - i - 1;
    if (digits < 1 || digits > 5)
        return false;
    for (++i; i < n; ++i)
        if (!is_ascii_digit(text.at(i)))
            return false;
    return true;
}

QUrl site_url(const QString& site, const QString& path)
{
    QString base = site.trimmed();
    if (base.isEmpty())
        return {};
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("http://"));
    QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    QString own_path = url.path();
    while (own_path.endsWith(QLatin1Char('/')))
        own_path.chop(1);
    url.setPath(own_path + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

}  // namespace net
