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
