/*
 * Checks how fault switches given in environment variables change a process: whether fatal guards
 * are on, and whether an atomic write is killed before its rename. The fixture clears the
 * variables first. A test then sets them, calls take_fault_switches() to read them, and looks at
 * the outcome. The matching of kill patterns is tested directly on an open folder, while real
 * kills happen in forked children, whose exit status and target file the parent inspects.
 */
#include "scripted/faults/fault_switches.h"

#include "app/guarded.h"
#include "platform/atomic_file.h"
#include "support/env_guard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The switches of one test, put back afterwards.
class FaultSwitches : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Values inherited from the shell that runs the tests would otherwise decide the cases.
        env.unset("JACKETEER_TEST_SCRIPT");
        env.unset("JACKETEER_FATAL_GUARDS");
        env.unset("JACKETEER_TEST_KILL_AT_COMMIT");
    }
    void TearDown() override
    {
        // The guard flag and the write hook belong to the process, not the fixture, so they would
        // carry over into later tests.
        set_fatal_guards(false);
        set_atomic_write_named_hook({});
    }
    EnvGuard env;
    QTemporaryDir dir;
};

// Guards turn on when a script is set and the switch is neither unset, empty nor "0"; "yes" counts
// as much as "1".
TEST_F(FaultSwitches, FatalGuardsOnlyInTheScriptedModeWithTheSwitch)
{
    struct Case {
        const char* script;  // nullptr: unset
        const char* fatal;
        bool expected;
    } cases[] = {
        {nullptr, nullptr, false},        {nullptr, "1", false},          {"/tmp/script.txt", nullptr, false},
        {"/tmp/script.txt", "0", false},  {"/tmp/script.txt", "", false}, {"/tmp/script.txt", "1", true},
        {"/tmp/script.txt", "yes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script ? c.script : "-") + " " + (c.fatal ? c.fatal : "-"));
        // Without this reset, the true left by the "1" case could make the "yes" case pass by
        // itself.
        set_fatal_guards(false);
        c.script ? env.set("JACKETEER_TEST_SCRIPT", c.script) : env.unset("JACKETEER_TEST_SCRIPT");
        c.fatal ? env.set("JACKETEER_FATAL_GUARDS", c.fatal) : env.unset("JACKETEER_FATAL_GUARDS");
        scripted::take_fault_switches();
        EXPECT_EQ(fatal_guards(), c.expected);
    }
}

TEST_F(FaultSwitches, KillPatternTakesTheNameOrTheWholePath)
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("covers"));
    const QByteArray folder_path = QFile::encodeName(dir.filePath("covers"));
    // The matcher gets the folder as a descriptor plus a bare name, so a pattern holding a whole
    // path is compared with a path found through this descriptor.
    const int folder = ::open(folder_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    struct Case {
        QByteArray pattern;
        QByteArray name;
        bool expected;
    } cases[] = {
        {"settings.dat", "settings.dat", true},
        {"settings.dat", "other.dat", false},
        {"*.pdf", "print 2026-12-17.pdf", true},
        {"*", ".hidden", false},  // a leading dot is matched only by a dot
        {"", "settings.dat", false},
        {folder_path + "/front.jpg", "front.jpg", true},
        {QFile::encodeName(dir.path()) + "/*/front.jpg", "front.jpg", true},
        {QFile::encodeName(dir.path()) + "/other/front.jpg", "front.jpg", false},
        {"*/front.jpg", "front.jpg", false},  // a "*" in a path stops at a "/"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString() + " " + c.name.toStdString());
        EXPECT_EQ(scripted::kill_pattern_matches(c.pattern, folder, c.name), c.expected);
    }
    ::close(folder);
}

// A write in a child process that took the switches: killed before its
// rename, the target keeps its old content.
TEST_F(FaultSwitches, AWriteWhoseTargetMatchesEndsItsProcessBeforeTheRename)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("settings.dat");
    struct Case {
        const char* name;
        const char* script;  // nullptr: unset
        const char* pattern;
        bool killed;
    } cases[] = {
        {"matching, scripted", "/tmp/script.txt", "settings.dat", true},
        {"matching, not scripted", nullptr, "settings.dat", false},
        {"another name", "/tmp/script.txt", "other.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from "old" again, because a write that was not killed leaves "new"
        // behind.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
        old.close();
        c.script ? env.set("JACKETEER_TEST_SCRIPT", c.script) : env.unset("JACKETEER_TEST_SCRIPT");
        env.set("JACKETEER_TEST_KILL_AT_COMMIT", c.pattern);
        // Pending output would be copied into the child by the fork and could appear twice.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Taken in the child alone, so that a kill ends the child and not the test run.
            scripted::take_fault_switches();
            ::_exit(write_file_atomically(path, "new") ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_EQ(killed, c.killed) << "status " << status;
        // A surviving child must exit with 3, meaning the write reported success; 4 means it
        // failed.
        if (!killed)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), c.killed ? QByteArray("old") : QByteArray("new"));
        old.close();
    }
}

}  // namespace
