/*
 * Checks a bare name, joins it to a folder, and separately encodes server paths for use in a URL;
 * all of it works on text and opens no file.
 */
#include "access/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace varevu {

bool is_plain_file_name(const QString& name)
{
    if (name.isEmpty() || name.startsWith('.') || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString file_in_folder(const QString& folder, const QString& name)
{
    if (!is_plain_file_name(name) || folder.isEmpty())
        return {};
    QString base = QDir::cleanPath(folder);
    // cleanPath drops a trailing "/" except on the root, so "/a/" and "x.jpg" give "/a/x.jpg", and
    // "/" gives "/x.jpg".
    const QString path = base + (base.endsWith('/') ? QString() : QStringLiteral("/")) + name;
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QFileInfo(base).absoluteFilePath()))
        return {};
    return path;
}

QString encode_url_path(const QString& path)
{
    // Empty parts are kept, so a leading "/" survives: "/a b/c" becomes "/a%20b/c".
    const QStringList parts = path.split('/');
    QStringList out;
    out.reserve(parts.size());
    for (const QString& p : parts)
        out << QString::fromLatin1(QUrl::toPercentEncoding(p));
    return out.join('/');
}

}  // namespace varevu
