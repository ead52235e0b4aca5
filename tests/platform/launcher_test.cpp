// Which program files the launcher runs: only regular files of the user or
// root that nobody else may write. The refused ones are not started at all.

#include "platform/launcher.h"
#include "platform/prompter.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A companion stand-in that leaves a mark when it runs.
QString write_companion(TempRoot& root, const QString& name, const QString& mark, mode_t mode)
{
    const QString path = root.write(name, ("#!/bin/sh\ntouch '" + mark + "'\n").toUtf8());
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

bool appears(const QString& path, int timeout_ms)
{
    QDeadlineTimer deadline(timeout_ms);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(10);
    return QFile::exists(path);
}

TEST(UnsafeProgram, OnlyOwnFilesThatOthersCannotChangeMayRun)
{
    TempRoot root;
    const QString mark = root.root() + "/ran";
    struct Case {
        const char* name;
        std::function<QString()> make;
        bool may_run;
        const char* reason;  // part of the reason when refused
    };
    const Case cases[] =
        {
            {"owner only", [&] { return write_companion(root, "a", mark, 0700); }, true, ""},
            {"readable by all", [&] { return write_companion(root, "b", mark, 0755); }, true, ""},
            {"group may write", [&] { return write_companion(root, "c", mark, 0775); }, false, "writable"},
            {"everyone may write", [&] { return write_companion(root, "d", mark, 0757); }, false, "writable"},
            {"a folder", [&] { return root.root(); }, false, "not a regular file"},
            {"missing", [&] { return root.root() + "/none"; }, false, "does not exist"},
            {"a pipe",
             [&] {
        const QString p = root.root() + "/pipe";
        ::mkfifo(QFile::encodeName(p).constData(), 0700);
        return p;
             },
             false, "not a regular file"},
            {"link to a safe file",
             [&] {
        const QString target = write_companion(root, "e", mark, 0755);
        QFile::link(target, root.root() + "/link-e");
        return root.root() + "/link-e";
             },
             true, ""},
               {"link to a file everyone may write",
                [&] {
        const QString target = write_companion(root, "f", mark, 0777);
        QFile::link(target, root.root() + "/link-f");
        return root.root() + "/link-f";
                },
                false, "writable"},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> reason = unsafe_program_reason(c.make());
        EXPECT_EQ(!reason.has_value(), c.may_run);
        if (reason) {
            EXPECT_TRUE(reason->contains(c.reason)) << qPrintable(*reason);
        }
    }
}

TEST(UnsafeProgram, AFileOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    TempRoot root;
    const QString path = write_companion(root, "theirs", root.root() + "/ran", 0755);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 54321, 54321), 0);
    const std::optional<QString> reason = unsafe_program_reason(path);
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains("another user"));
    // Root's own files are trusted like the user's.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, 0), 0);
    EXPECT_EQ(unsafe_program_reason(path), std::nullopt);
}

// A safe file in a folder someone else may change can be swapped for
// another between the check and the start. Root passes no permission check,
// so the faults here are ones the check refuses whoever runs it.
TEST(UnsafeProgram, AFolderOthersMayChangeIsRefused)
{
    struct Case {
        const char* name;
        mode_t mode;    // of the folder holding the program (or the link's target)
        uid_t owner;    // of that folder; 0 for the user running the test
        bool nested;    // the folder is the parent of the program's folder
        bool via_link;  // the program is reached through a link in a safe folder
        bool may_run;
        const char* reason;
    } cases[] = {
        {"own folder", 0755, 0, false, false, true, ""},
        {"folder writable by everyone", 0777, 0, false, false, false, "writable"},
        {"folder writable by its group", 0775, 0, false, false, false, "writable"},
        {"sticky folder writable by everyone", 01777, 0, false, false, true, ""},
        {"folder of another user", 0755, 65534, false, false, false, "another user"},
        {"parent writable by everyone", 0777, 0, true, false, false, "writable"},
        {"parent of another user", 0755, 65534, true, false, false, "another user"},
        {"link into a folder everyone may write", 0777, 0, false, true, false, "writable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Giving a folder to another user needs root (as in CI).
        if (c.owner && ::geteuid() != 0)
            continue;
        TempRoot root;
        const QString outer = root.root() + "/outer";
        const QString inner = outer + "/inner";
        ASSERT_TRUE(QDir().mkpath(inner));
        ::chmod(QFile::encodeName(inner).constData(), 0755);
        ::chmod(QFile::encodeName(outer).constData(), 0755);
        const QString program = root.write("outer/inner/varevu", "#!/bin/sh\n");
        ::chmod(QFile::encodeName(program).constData(), 0755);
        const QString faulty = c.nested ? outer : inner;
        ::chmod(QFile::encodeName(faulty).constData(), c.mode);
        const uid_t owner = c.owner ? c.owner : ::geteuid();
        ASSERT_EQ(::chown(QFile::encodeName(faulty).constData(), owner, static_cast<gid_t>(-1)), 0);
        QString started = program;
        if (c.via_link) {
            started = root.root() + "/varevu";
            ASSERT_TRUE(QFile::link(program, started));
        }
        const std::optional<QString> reason = unsafe_program_reason(started);
        EXPECT_EQ(!reason.has_value(), c.may_run) << qPrintable(reason.value_or(QString()));
        if (reason) {
            EXPECT_TRUE(reason->contains(c.reason)) << qPrintable(*reason);
            EXPECT_TRUE(reason->contains(faulty)) << qPrintable(*reason);
        }
        // The folders go back to the user, so the root can be removed.
        ::chown(QFile::encodeName(faulty).constData(), ::geteuid(), static_cast<gid_t>(-1));
        ::chmod(QFile::encodeName(faulty).constData(), 0755);
    }
}

TEST(ProcessLauncher, ARefusedProgramIsNotStartedAndTheUserIsTold)
{
    TempRoot root;
    const QString log = root.root() + "/test.log";
    qputenv("JACKETEER_TEST_LOG", log.toLocal8Bit());
    ScriptedPrompter prompts;
    set_prompter(&prompts);
    const QString mark = root.root() + "/ran";
    const QString program = write_companion(root, "varevu", mark, 0775);

    ProcessLauncher launcher;
    EXPECT_EQ(launcher.start(program, {}, true), -1);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().contains(program)) << qPrintable(prompts.texts().first());
    EXPECT_TRUE(prompts.texts().first().contains("was not started")) << qPrintable(prompts.texts().first());
    EXPECT_TRUE(read_text(log).contains("refused: varevu: ")) << qPrintable(read_text(log));
    EXPECT_TRUE(read_lines(log).filter(QRegularExpression("^started: ")).isEmpty()) << qPrintable(read_text(log));

    // The same file made safe runs: the refusal above was the only reason
    // nothing ran.
    ::chmod(QFile::encodeName(program).constData(), 0755);
    EXPECT_GT(launcher.start(program, {}, true), 0);
    EXPECT_TRUE(appears(mark, 10000));
    EXPECT_EQ(prompts.texts().size(), 1);
    set_prompter(nullptr);
}

TEST(ProcessLauncher, AMissingProgramIsLeftToTheCallerWithoutAMessage)
{
    TempRoot root;
    ScriptedPrompter prompts;
    set_prompter(&prompts);
    ProcessLauncher launcher;
    EXPECT_EQ(launcher.start(root.root() + "/none", {}, false), -1);
    EXPECT_TRUE(prompts.texts().isEmpty());
    set_prompter(nullptr);
}

// A started process learns who started it, whatever its own parent or an
// inherited variable says: Varevu of a request ties its life to that id.
TEST(ProcessLauncher, AStartedProcessIsToldTheIdOfItsStarter)
{
    TempRoot root;
    EnvGuard env;
    // What this process inherited from the one that started it.
    env.set(k_starter_variable, "1");
    const QString told = root.root() + "/starter";
    ProcessLauncher launcher;
    const qint64 pid = launcher.start(
        "/bin/sh",
        {"-c", QString("printf %s \"$%1\" > \"$1.part\" && mv \"$1.part\" \"$1\"").arg(k_starter_variable), "sh", told},
        true);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(appears(told, 10000));
    EXPECT_EQ(read_bytes(told), QByteArray::number(::getpid()));
    launcher.end(pid);
}

// What end does to the launcher's own processes, and that it never signals
// any other: the companion stand-in term_child notes a SIGTERM it ignores.
class LauncherEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A private copy: the launcher runs only files nobody else may change,
        // whatever the umask of the build.
        m_program = m_root.root() + "/term_child";
        ASSERT_TRUE(QFile::copy(TERM_CHILD_PATH, m_program));
        ::chmod(QFile::encodeName(m_program).constData(), 0755);
    }

    // Starts term_child in mode with its marks in a folder of its own and
    // waits until it is set up; its id, or -1.
    qint64 start(ProcessLauncher& launcher, const QString& mode, const QString& marks)
    {
        QDir().mkpath(marks);
        const qint64 pid = launcher.start(m_program, {mode, marks}, true);
        if (pid <= 0 || !appears(marks + "/ready", 10000))
            return -1;
        return pid;
    }

    QString marks(const QString& name) const { return m_root.root() + "/" + name; }

    // True while any process, an unreaped one among them, holds the id.
    static bool id_taken(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0; }

    // Ends a process this test started itself and reaps it.
    static void kill_and_reap(qint64 pid)
    {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
    }

    TempRoot m_root;
    QString m_program;
};

TEST_F(LauncherEnd, OwnProcessEndsOnSigtermAndIsReaped)
{
    ProcessLauncher launcher;
    const qint64 pid = start(launcher, "plain", marks("a"));
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(launcher.is_running(pid));
    EXPECT_TRUE(launcher.end(pid));
    // Reaped: an ended but unreaped child would still hold its id.
    EXPECT_FALSE(id_taken(pid));
    EXPECT_FALSE(launcher.is_running(pid));
    // Forgotten: the id may now belong to anyone.
    EXPECT_FALSE(launcher.end(pid));
}

TEST_F(LauncherEnd, ProcessThatEndsByItselfIsReapedWhenAskedAbout)
{
    ProcessLauncher launcher;
    const qint64 pid = start(launcher, "plain", marks("a"));
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QDeadlineTimer deadline(10000);
    while (launcher.is_running(pid) && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_FALSE(launcher.is_running(pid));
    EXPECT_FALSE(id_taken(pid));
}

TEST_F(LauncherEnd, ProcessThatIgnoresSigtermIsKilledAfterItsGrace)
{
    ProcessLauncher launcher;
    const qint64 pid = start(launcher, "ignore", marks("a"));
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(launcher.end(pid));
    // Asked first, then killed, and reaped.
    EXPECT_TRUE(QFile::exists(marks("a") + "/term"));
    EXPECT_FALSE(id_taken(pid));
    EXPECT_FALSE(launcher.is_running(pid));
}

TEST_F(LauncherEnd, ProcessItDidNotStartIsNeverSignalled)
{
    ProcessLauncher ours;
    ProcessLauncher other;
    const qint64 pid = start(ours, "ignore", marks("a"));
    ASSERT_GT(pid, 0);

    // Started by another launcher, or by someone else altogether.
    QDir().mkpath(marks("b"));
    QProcess stranger;
    stranger.start(m_program, {"ignore", marks("b")});
    ASSERT_TRUE(stranger.waitForStarted(10000));
    ASSERT_TRUE(appears(marks("b") + "/ready", 10000));

    struct Case {
        const char* name;
        ProcessLauncher* launcher;
        qint64 pid;
    } cases[] = {
        {"another launcher's process", &other, pid},
        {"a process the launcher did not start", &ours, stranger.processId()},
        {"the test program itself", &ours, ::getpid()},
        {"no process", &ours, 0},
        {"the id of every process", &ours, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.launcher->end(c.pid));
    }
    EXPECT_FALSE(QFile::exists(marks("a") + "/term"));
    EXPECT_FALSE(QFile::exists(marks("b") + "/term"));
    EXPECT_TRUE(ours.is_running(pid));
    EXPECT_EQ(stranger.state(), QProcess::Running);

    stranger.kill();
    stranger.waitForFinished(10000);
    kill_and_reap(pid);
}

TEST_F(LauncherEnd, IdThatNowRunsAnotherProgramIsNeverSignalled)
{
    // The process the launcher started became /bin/sleep: the id no longer
    // runs the program that was started, as when an id passes to another
    // program.
    ProcessLauncher launcher;
    const qint64 pid = start(launcher, "exec", marks("a"));
    ASSERT_GT(pid, 0);
    const QString exe = QStringLiteral("/proc/%1/exe").arg(pid);
    const QString started = QFileInfo(m_program).canonicalFilePath();
    QDeadlineTimer deadline(10000);
    while (QFileInfo(exe).canonicalFilePath() == started && !deadline.hasExpired())
        QThread::msleep(10);
    ASSERT_NE(QFileInfo(exe).canonicalFilePath(), started);

    EXPECT_FALSE(launcher.end(pid));
    EXPECT_TRUE(id_taken(pid));
    EXPECT_TRUE(launcher.is_running(pid));

    // Still the launcher's child: once it ends, asking reaps it.
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    QDeadlineTimer reaped(10000);
    while (launcher.is_running(pid) && !reaped.hasExpired())
        QThread::msleep(10);
    EXPECT_FALSE(id_taken(pid));
}

}  // namespace
