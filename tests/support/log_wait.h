#pragma once
// Waiting for lines of a log file that other processes append to (the test
// log of the programs, a server's request log) without burning the CPU:
// between two looks the test sleeps until the kernel reports a change to
// that file (inotify on its folder).

#include <QString>
#include <QStringList>

#include <functional>

// Waits until the lines of the file at path (read as read_lines does)
// satisfy done, or timeout_ms passed; true when they did. done is asked
// once at once and then after each change of the file, and once a second
// besides (a change the kernel could not report).
bool wait_for_lines(const QString& path, const std::function<bool(const QStringList&)>& done, int timeout_ms);
