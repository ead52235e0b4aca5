#pragma once
// A launcher that starts nothing: it logs "start: NAME ARGS" (with
// " [hidden]" for a hidden start), records each start and each end asked of
// it, and runs a callback that may look at the state at that moment.

#include "platform/launcher.h"

#include <QList>
#include <QStringList>

#include <functional>

class RecordingLauncher : public Launcher {
public:
    qint64 start(const QString& program, const QStringList& args, bool hidden) override;
    bool is_running(qint64 pid) override { return running.contains(pid); }
    // Ends a process it "started" and still counts as running.
    bool end(qint64 pid) override;

    struct Start {
        QString program;
        QStringList args;
        bool hidden;
    };
    QList<Start> starts;
    QList<qint64> ends;                          // every end asked, in order
    QList<qint64> running;                       // ids that count as running
    bool fail = false;                           // every start fails
    bool keep_running = false;                   // started ids count as running until ended
    std::function<void(const Start&)> on_start;  // called at each start

    // The id the next start answers (then one more for each start).
    qint64 next_pid = 4242;
};

// The program's own launcher, which really starts its programs, keeping the
// ids it started and those it was asked to end.
class TrackingLauncher : public Launcher {
public:
    qint64 start(const QString& program, const QStringList& args, bool hidden) override
    {
        const qint64 pid = real.start(program, args, hidden);
        if (pid > 0)
            started << pid;
        return pid;
    }
    bool is_running(qint64 pid) override { return real.is_running(pid); }
    bool end(qint64 pid) override
    {
        ended << pid;
        return real.end(pid);
    }

    // Kills every program it started that still runs: no program of a test
    // outlives it.
    void kill_still_running();

    ProcessLauncher real;
    QList<qint64> started;
    QList<qint64> ended;
};
