#include "platform/launcher.h"

#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {
Launcher* g_launcher = nullptr;
}

namespace {

// Why a folder on the way to a program lets someone else put another file
// in its place: owned by another user, or writable by its group or by
// everyone without the sticky bit (with it, only the owner of a name may
// rename or remove it, as in /tmp).
std::optional<QString> unsafe_folder_reason(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("its folder %1 cannot be checked").arg(folder);
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return QStringLiteral("its folder %1 belongs to another user").arg(folder);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return QStringLiteral("other users may change its folder %1 (it is writable by its group or by everyone)")
            .arg(folder);
    return std::nullopt;
}

// Every folder from the file's own up to the root of the file system.
std::optional<QString> unsafe_folders_reason(const QString& file)
{
    QString folder = QFileInfo(file).absolutePath();
    for (;;) {
        if (const std::optional<QString> reason = unsafe_folder_reason(folder))
            return reason;
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return std::nullopt;
        folder = parent;
    }
}

}  // namespace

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
    // A safe file in a folder someone else may change can be swapped
    // between this check and the start: the folders of the name as given
    // (a link there may be replaced) and those of the file it leads to.
    const QString absolute = QDir::cleanPath(QFileInfo(program).absoluteFilePath());
    if (const std::optional<QString> reason = unsafe_folders_reason(absolute))
        return reason;
    const QString target = QFileInfo(absolute).canonicalFilePath();
    if (target.isEmpty())
        return QStringLiteral("it does not exist");
    if (target != absolute) {
        if (const std::optional<QString> reason = unsafe_folders_reason(target))
            return reason;
    }
    return std::nullopt;
}

namespace {

std::optional<ProcessLauncher::ProgramFile> program_file(const QByteArray& path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return ProcessLauncher::ProgramFile{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

// True while the process runs the program file it was started from. A
// process that has ended (a zombie among them) has no executable.
bool runs_program(pid_t pid, const ProcessLauncher::ProgramFile& program)
{
    const std::optional<ProcessLauncher::ProgramFile> now =
        program_file(QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit());
    return now && now->device == program.device && now->inode == program.inode;
}

// True when the process has ended: our child is reaped by this; an id that
// is not our child (reaped by someone else) counts as ended when no process
// has it any more.
bool reap_if_ended(pid_t pid)
{
    const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
    if (r == pid)
        return true;
    if (r == 0)
        return false;
    if (errno == EINTR)
        return false;
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Waits up to timeout_ms for the process to end, polling without an event
// loop; true when it ended (and, as our child, was reaped).
bool wait_for_end(pid_t pid, int timeout_ms)
{
    QDeadlineTimer deadline(timeout_ms);
    for (;;) {
        if (reap_if_ended(pid))
            return true;
        if (deadline.hasExpired())
            return false;
        ::usleep(10 * 1000);
    }
}

constexpr int k_term_grace_ms = 2000;
constexpr int k_kill_wait_ms = 5000;

}  // namespace

qint64 ProcessLauncher::start(const QString& program, const QStringList& args, bool)
{
    const QString name = QFileInfo(program).fileName();
    test_mode::log("start", (QStringList{name} + args).join(' '));
    reap_ended();
    // A missing program is the callers' case: each has its own road for it.
    if (!QFileInfo::exists(program))
        return -1;
    if (const std::optional<QString> reason = unsafe_program_reason(program)) {
        test_mode::log("refused", name + ": " + *reason);
        prompter().message(QStringLiteral("\"%1\" was not started: %2.\n\nInstall Jacketeer again, or make the "
                                          "file and its folders yours and writable by you alone.")
                               .arg(program, *reason),
                           PromptButtons::ok, PromptIcon::warning);
        return -1;
    }
    if (!QFileInfo(program).isExecutable())
        return -1;
    const QByteArray path = QFile::encodeName(program);
    const std::optional<ProgramFile> file = program_file(path);
    if (!file)
        return -1;

    QList<QByteArray> encoded{path};
    for (const QString& a : args)
        encoded << a.toLocal8Bit();
    std::vector<char*> argv;
    argv.reserve(encoded.size() + 1);
    for (QByteArray& a : encoded)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // A session of its own (no terminal's signals reach it), no signal
    // blocked, every signal at its default.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // The child learns who started it: a companion that must not outlive
    // this program (Varevu of a request) can tell it from a parent that took
    // it over, had this one died before the child looked.
    QList<QByteArray> environment;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, k_starter_variable, std::strlen(k_starter_variable)) != 0 ||
            (*e)[std::strlen(k_starter_variable)] != '=')
            environment << QByteArray(*e);
    environment << QByteArray(k_starter_variable) + '=' + QByteArray::number(::getpid());
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (QByteArray& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, path.constData(), nullptr, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return -1;
    m_started.insert(pid, *file);
    // End-to-end tests wait for the companions before removing their folders.
    test_mode::log("started", QString::number(pid) + " " + name);
    return pid;
}

bool ProcessLauncher::is_running(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (m_started.contains(pid)) {
        if (!reap_if_ended(static_cast<pid_t>(pid)))
            return true;
        m_started.remove(pid);
        return false;
    }
    // Not one of ours: a signal 0 tells whether the id is alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool ProcessLauncher::end(qint64 pid)
{
    const auto it = m_started.constFind(pid);
    if (it == m_started.constEnd())
        return false;
    const ProgramFile program = it.value();
    const auto p = static_cast<pid_t>(pid);
    if (reap_if_ended(p)) {
        m_started.remove(pid);
        return true;
    }
    // An id that now runs another program is never signalled. While it is
    // our child it stays listed, to be reaped once it ends.
    const auto other_program = [&] {
        if (runs_program(p, program))
            return false;
        if (::waitpid(p, nullptr, WNOHANG) < 0 && errno == ECHILD)
            m_started.remove(pid);
        return true;
    };
    if (other_program())
        return false;
    ::kill(p, SIGTERM);
    if (!wait_for_end(p, k_term_grace_ms)) {
        if (other_program())
            return false;
        ::kill(p, SIGKILL);
        wait_for_end(p, k_kill_wait_ms);
    }
    m_started.remove(pid);
    return true;
}

void ProcessLauncher::reap_ended()
{
    for (auto it = m_started.begin(); it != m_started.end();) {
        if (reap_if_ended(static_cast<pid_t>(it.key())))
            it = m_started.erase(it);
        else
            ++it;
    }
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
