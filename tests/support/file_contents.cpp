/*
 * Small file helpers for tests, plus a look through /proc at the files a process holds open.
 * Reading reports no errors: a file that cannot be opened reads as empty.
 */
#include "support/file_contents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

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
    // Text ending in a newline splits into one empty piece too many: "a\nb\n" gives a, b and "".
    // An empty file thus yields no lines.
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

QStringList files_open_in(qint64 pid, const QString& folder)
{
    QStringList out;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    const QString prefix = QDir::cleanPath(folder) + "/";
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        char buf[4096];
        const ssize_t n = ::readlink(QFile::encodeName(fds + "/" + fd).constData(), buf, sizeof buf);
        if (n <= 0)
            continue;
        const QString target = QFile::decodeName(QByteArray(buf, n));
        // The prefix ends in a slash, so /tmp/ab is not taken for /tmp/a; files in subfolders are
        // left out.
        if (target.startsWith(prefix) && !target.mid(prefix.size()).contains('/'))
            out << fds + "/" + fd;
    }
    return out;
}
