#include "platform/launcher.h"

#include "platform/test_mode.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>

namespace {
Launcher* g_launcher = nullptr;
}

qint64 ProcessLauncher::start(const QString& program, const QStringList& args, bool)
{
    test_mode::log("start", (QStringList{QFileInfo(program).fileName()} + args).join(' '));
    qint64 pid = -1;
    if (!QFileInfo(program).isExecutable())
        return -1;
    if (!QProcess::startDetached(program, args, QString(), &pid))
        return -1;
    m_started.insert(pid);
    // End-to-end tests wait for the companions before removing their folders.
    test_mode::log("started", QString::number(pid) + " " + QFileInfo(program).fileName());
    return pid;
}

bool ProcessLauncher::is_running(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Detached processes are not our children, so there is nothing to reap;
    // a signal 0 tells whether the id is still alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool ProcessLauncher::end(qint64 pid)
{
    if (!m_started.contains(pid))
        return false;
    m_started.remove(pid);
    return ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
}

Launcher& launcher()
{
    static ProcessLauncher fallback;
    return g_launcher ? *g_launcher : fallback;
}

void set_launcher(Launcher* l)
{
    g_launcher = l;
}
