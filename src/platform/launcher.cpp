#include "platform/launcher.h"

#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
Launcher* g_launcher = nullptr;
}

std::optional<QString> unsafe_program_reason(const QString& program)
{
    struct stat st {};
    if (program.isEmpty() || ::stat(QFile::encodeName(program).constData(), &st) != 0)
        return QStringLiteral("it does not exist");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a regular file");
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return QStringLiteral("it belongs to another user");
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("other users may change it (it is writable by its group or by everyone)");
    return std::nullopt;
}

qint64 ProcessLauncher::start(const QString& program, const QStringList& args, bool)
{
    const QString name = QFileInfo(program).fileName();
    test_mode::log("start", (QStringList{name} + args).join(' '));
    qint64 pid = -1;
    // A missing program is the callers' case: each has its own road for it.
    if (!QFileInfo::exists(program))
        return -1;
    if (const std::optional<QString> reason = unsafe_program_reason(program)) {
        test_mode::log("refused", name + ": " + *reason);
        prompter().message(QStringLiteral("\"%1\" was not started: %2.\n\nInstall Jacketeer again, or make the "
                                          "file yours and writable by you alone.")
                               .arg(program, *reason),
                           PromptButtons::ok, PromptIcon::warning);
        return -1;
    }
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
