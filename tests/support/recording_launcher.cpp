/*
 * Notes requested starts and ends without running a program, handing out made-up pids, while
 * TrackingLauncher deals with real processes and kills those left over.
 */
#include "support/recording_launcher.h"

#include "platform/test_mode.h"

#include <QFileInfo>

#include <csignal>

qint64 RecordingLauncher::start(const QString& program, const QStringList& args, bool hidden)
{
    test_mode::log(QStringLiteral("start"), (QStringList{QFileInfo(program).fileName()} + args).join(' ') +
                                                (hidden ? QStringLiteral(" [hidden]") : QString()));
    const Start s{program, args, hidden};
    starts.append(s);
    // Runs before fail is read, so the callback can still decide this very start's outcome.
    if (on_start)
        on_start(s);
    if (fail)
        return -1;
    const qint64 pid = next_pid++;
    if (keep_running)
        running.append(pid);
    return pid;
}

bool RecordingLauncher::end(qint64 pid)
{
    // Noted even for a pid that is not running, which returns false.
    ends.append(pid);
    test_mode::log(QStringLiteral("end"), QString::number(pid));
    return running.removeAll(pid) > 0;
}

void TrackingLauncher::kill_still_running()
{
    for (const qint64 pid : started)
        if (real.is_running(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
}
