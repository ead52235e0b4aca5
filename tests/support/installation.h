#pragma once
// A complete temporary installation for end-to-end tests of the real
// programs: the built programs linked into the program folder and the shared
// folder, the shipped data files copied, the scripted test mode switched on
// with a script and a log below the root.

#include "support/temp_root.h"

#include <QProcess>
#include <QStringList>

#include <memory>

class Installation : public TempRoot {
public:
    Installation();
    // Waits a moment for the companion programs that the installation's
    // programs started, then ends those still running.
    ~Installation();

    QString script_path() const { return root() + "/script.txt"; }
    QString log_path() const { return root() + "/test.log"; }

    // Answers for the scripted prompts and dialogs ("message: Cancel", ...).
    void set_script(const QStringList& lines);

    // The environment the programs run in: the overrides, the test mode
    // with fatal guards (JACKETEER_FATAL_GUARDS=1) and the offscreen
    // platform, then the variables set_environment added.
    QProcessEnvironment environment() const;

    // A variable for the programs started from here on (another platform,
    // a display, another printer list).
    void set_environment(const QString& name, const QString& value) { m_extra.insert(name, value); }

    // The test log as lines.
    QStringList log_lines() const;

    // Waits until a log line starts with prefix; false after timeout_ms.
    bool wait_for_log(const QString& prefix, int timeout_ms = 10000) const;

    // Starts a program of the installation ("jacketeer") with arguments.
    std::unique_ptr<QProcess> start(const QString& program, const QStringList& args = {}) const;

    // Runs it to its end; the exit code, or -1 when it did not end in time.
    int run(const QString& program, const QStringList& args = {}, int timeout_ms = 20000) const;

private:
    QProcessEnvironment m_extra;
};

// Index of the first line starting with prefix, -1 when there is none.
int index_of_prefix(const QStringList& lines, const QString& prefix, int from = 0);
