#include "support/file_contents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray read_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString read_text(const QString& path)
{
    return QString::fromUtf8(read_bytes(path));
}

QStringList read_lines(const QString& path)
{
    QStringList lines = read_text(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void write_bytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
