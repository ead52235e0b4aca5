/*
 * Resolves a file name to a path, by a direct test and then by a scan.
 */
#include "app/find_file.h"

#include <QDir>
#include <QFileInfo>

QString find_file_nocase(const QString& folder, const QString& name)
{
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo(exact).isFile())
        return exact;
    const QDir dir(folder);
    // Sorting fixes which spelling wins when "A.dat" and "a.DAT" both exist.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}
