#pragma once
// Running a program to its end from a test and keeping what it said.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ProgramRun {
    int exit_code = -1;  // -1 when it crashed or did not end in time
    QString stderr_text;
    QByteArray stdout_bytes;
};

// Runs program with args in the test's own environment and waits for it;
// after timeout_ms it is killed.
ProgramRun run_program(const QString& program, const QStringList& args, int timeout_ms = 120000);
