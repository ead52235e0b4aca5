#pragma once
// A complete temporary installation for end-to-end tests of the real
// programs: the built programs linked into the program folder and the shared
// folder, the shipped data files copied, the scripted test mode switched on
// with a script and a log below the root.
//
// It is one that has run before: its settings record a catalogue update
// made just now and no update interval (List_Frequency 0), and the fixture
// catalogue is in place, so the start-up's catalogue check asks nothing and
// fetches nothing. A test of a new user's first start asks for one.

#include "support/log_wait.h"
#include "support/temp_root.h"

#include <QProcess>
#include <QStringList>

#include <memory>

#include <sys/types.h>

class Installation : public TempRoot {
public:
    // updated: settings.dat with a recent Last_Update and List_Frequency 0,
    // and cover_list.dat; first: neither file, as before a first start.
    enum class Start { updated, first };

    explicit Installation(Start start = Start::updated);
    // Waits a moment for the companion programs that the installation's
    // programs started, then ends those still running.
    ~Installation();

    QString script_path() const { return root() + "/script.txt"; }
    QString log_path() const { return root() + "/test.log"; }

    // Writes settings.dat as a run before would have left it, with the
    // catalogue's last update and the update interval in days (English the
    // cover language, every other setting its default).
    void write_update_settings(const QString& last_update, int list_frequency);

    // Answers for the scripted prompts and dialogs ("message: Cancel", ...).
    void set_script(const QStringList& lines);

    // The environment the programs run in: the overrides, the test mode
    // with fatal guards (JACKETEER_FATAL_GUARDS=1) and the offscreen
    // platform, then the variables set_environment added.
    QProcessEnvironment environment() const;

    // A variable for the programs started from here on (another platform,
    // a display, another printer list).
    void set_environment(const QString& name, const QString& value)
    {
        m_removed.removeAll(name);
        m_extra.insert(name, value);
    }
    // A variable the programs started from here on do not get at all (the
    // test's own printer list, for a test of the system's printers).
    void unset_environment(const QString& name)
    {
        m_extra.remove(name);
        if (!m_removed.contains(name))
            m_removed.append(name);
    }

    // The programs show their windows on display (":N") through the X
    // platform; nothing changes for an empty display (Xvfb missing: the
    // offscreen platform stays).
    void use_display(const QString& display);

    // The test log as lines.
    QStringList log_lines() const;

    // Waits until a log line starts with prefix; false after timeout_ms.
    bool wait_for_log(const QString& prefix, int timeout_ms = 60000) const;

    // Starts a program of the installation ("jacketeer") with arguments;
    // its standard error goes to the test's unless channels say otherwise.
    std::unique_ptr<QProcess> start(const QString& program, const QStringList& args = {},
                                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) const;

    // Runs it to its end; the exit code, or -1 when it did not end in time.
    int run(const QString& program, const QStringList& args = {}, int timeout_ms = 120000) const;

private:
    QProcessEnvironment m_extra;
    QStringList m_removed;
};

// True while the process runs; one that has ended but is not yet reaped (a
// zombie: its parent, the program under test, ended first) has ended.
bool process_still_running(qint64 pid);

// The programs a log names as started ("started: PID NAME..."), in order:
// their process ids, and the rest of each line.
QList<pid_t> started_pids(const QStringList& log);
QStringList started_names(const QStringList& log);

// Waits until every program that a log names as started has ended; false
// when one still runs after timeout_ms (0: whether all have ended now).
bool started_programs_end(const QStringList& log, int timeout_ms);
