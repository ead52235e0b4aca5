#include "platform/safe_names.h"

#include <QDir>
#include <QFileInfo>

bool is_safe_cover_name(const QString& name)
{
    if (name.isEmpty() || name.startsWith('.'))
        return false;
    for (const QChar c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c.category() == QChar::Other_Control)
            return false;
    }
    // Without a separator the name is its only component, and a ".." one
    // already failed on its leading dot.
    return true;
}

QString file_in_folder(const QString& folder, const QString& name)
{
    if (!is_safe_cover_name(name) || folder.isEmpty())
        return {};
    const QString base = QDir::cleanPath(folder);
    const QString path = base + (base.endsWith('/') ? QString() : QStringLiteral("/")) + name;
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QFileInfo(base).absoluteFilePath()))
        return {};
    return path;
}
