#pragma once
// Whole files for tests: a file that cannot be read reads as empty.

#include <QByteArray>
#include <QString>
#include <QStringList>

QByteArray read_bytes(const QString& path);

// The bytes as UTF-8.
QString read_text(const QString& path);

// The UTF-8 text split at "\n", without the empty piece after a final
// newline.
QStringList read_lines(const QString& path);

// Writes bytes as the whole file, making its folders first.
void write_bytes(const QString& path, const QByteArray& bytes);

// The files that process pid holds open directly in folder, as entries of
// /proc/<pid>/fd ("/proc/<pid>/fd/<n>"; their link target is the file's
// path, with " (deleted)" after it for a file without a name, such as a
// temporary file made nameless with O_TMPFILE). QFileInfo of an entry reads
// the open file itself (its size). Empty when the process is gone.
QStringList files_open_in(qint64 pid, const QString& folder);
