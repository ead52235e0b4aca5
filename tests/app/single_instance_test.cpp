// One running instance per installation: the lock on a file named after the
// program and its folder, free again once its holder has gone, however it
// went, and never held by a program the holder started.

#include "app/single_instance.h"
#include "platform/launcher.h"
#include "support/env_guard.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        root = std::make_unique<TempRoot>();
        // The locks go to a runtime folder of the test's own.
        const QString run = root->root() + "/run";
        QDir().mkpath(run);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.set("XDG_RUNTIME_DIR", run);
        folder = root->program_dir();
    }

    void TearDown() override
    {
        env.restore();
        root.reset();
        reset_program_state();
    }

    std::unique_ptr<TempRoot> root;
    EnvGuard env;
    QString folder;
};

TEST_F(SingleInstanceTest, OneHolderPerProgramAndFolderUntilItGoes)
{
    auto first = std::make_unique<SingleInstance>("jacketeer", folder);
    ASSERT_TRUE(first->acquired());
    EXPECT_TRUE(first->lock_path().startsWith(root->root() + "/run/jacketeer-"));

    struct Case {
        const char* name;
        QString program;
        QString folder;
        bool acquired;
    };
    const Case cases[] = {
        {"the same program in the same folder", "jacketeer", folder, false},
        {"the same folder written another way", "jacketeer", folder + "/./", false},
        {"the same program in another folder", "jacketeer", root->root() + "/elsewhere", true},
        {"another program in the same folder", "varevu", folder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SingleInstance other(c.program, c.folder);
        EXPECT_EQ(other.acquired(), c.acquired);
    }

    first.reset();
    EXPECT_TRUE(SingleInstance("jacketeer", folder).acquired());
}

TEST_F(SingleInstanceTest, ALockLeftByAKilledProcessIsFree)
{
    const QString path = SingleInstance("jacketeer", folder).lock_path();
    const QByteArray name = QFile::encodeName(path);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Takes the lock as the program does, says so and waits to be killed.
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0600);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
        (void)::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, '1');
    EXPECT_FALSE(SingleInstance("jacketeer", folder).acquired());

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The file stays behind; its lock does not.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(SingleInstance("jacketeer", folder).acquired());
}

TEST_F(SingleInstanceTest, AProgramTheHolderStartedDoesNotHoldItsLock)
{
    auto holder = std::make_unique<SingleInstance>("jacketeer", folder);
    ASSERT_TRUE(holder->acquired());
    ProcessLauncher launcher;
    const qint64 pid = launcher.start("/bin/sleep", {"10"}, true);
    ASSERT_GT(pid, 0);
    // The kernel lets the starter go on while the new program is still
    // being set up, before the descriptors marked close-on-exec are closed:
    // for that moment the child shares the lock. Once it runs the program,
    // it holds none of the starter's descriptors.
    const QString lock = holder->lock_path();
    const QByteArray lock_file = QFile::encodeName(QFileInfo(lock).canonicalFilePath());
    const auto holds_lock = [&lock_file](qint64 process) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(process));
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
            if (n > 0 && QByteArray(target, int(n)) == lock_file)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(holds_lock(::getpid()));
    for (int wait = 0; wait < 500 && holds_lock(pid); ++wait)
        ::usleep(10 * 1000);
    ASSERT_FALSE(holds_lock(pid));
    // The holder ends; the companion it started runs on.
    holder.reset();
    EXPECT_TRUE(launcher.is_running(pid));
    EXPECT_TRUE(SingleInstance("jacketeer", folder).acquired());
    EXPECT_TRUE(launcher.end(pid));
}

}  // namespace
