#pragma once
// The lines of a log that other processes append to (the test log of the
// programs, a server's request log): picking the lines of one kind by their
// prefix, and waiting for lines without burning the CPU: between two looks
// the test sleeps until the kernel reports a change to that file (inotify
// on its folder).

#include <QString>
#include <QStringList>

#include <functional>

// Waits until the lines of the file at path (read as read_lines does)
// satisfy done, or timeout_ms passed; true when they did. done is asked
// once at once and then after each change of the file, and once a second
// besides (a change the kernel could not report).
bool wait_for_lines(const QString& path, const std::function<bool(const QStringList&)>& done, int timeout_ms);

// Waits until a line of the file at path starts with prefix; false after
// timeout_ms.
bool wait_for_line(const QString& path, const QString& prefix, int timeout_ms);

// Index of the first line at or after from that starts with prefix, -1 when
// there is none.
int index_of_prefix(const QStringList& lines, const QString& prefix, int from = 0);

// The lines that start with prefix, in order.
QStringList lines_with_prefix(const QStringList& lines, const QString& prefix);

// How many lines start with prefix.
int count_with_prefix(const QStringList& lines, const QString& prefix);
