// One running instance per installation: the lock on a file named after the
// program and its folder, free again once its holder has gone, however it
// went, and never held by a program the holder started.

#include "app/single_instance.h"
#include "platform/launcher.h"
#include "support/env_guard.h"
#include "support/ordinary_user_child.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
// Folders that another user (a real other uid) made or may write to: the
// lock never goes there, so no other user can take it first and make every
// start end as "already running".
class LockFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        root = std::make_unique<TempRoot>();
        folder = root->program_dir();
        // A folder the ordinary user reaches, with a place where anybody may
        // make things, as in /tmp.
        ASSERT_TRUE(shared.isValid());
        QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        anyone = shared.path() + "/anyone";
        ASSERT_TRUE(QDir().mkpath(anyone));
        ASSERT_EQ(::chmod(QFile::encodeName(anyone).constData(), 01777), 0);
        cache = root->root() + "/cache";
        env.set("XDG_CACHE_HOME", cache);
        env.set("TMPDIR", anyone);
        env.unset("XDG_RUNTIME_DIR");
    }

    void TearDown() override
    {
        env.restore();
        root.reset();
        reset_program_state();
    }

    // Makes path a folder of the ordinary user, with its parents.
    static void make_theirs(const QString& path)
    {
        ASSERT_EQ(exit_code_as_ordinary_user([&path] { return QDir().mkpath(path) ? 0 : 1; }), 0) << path.toStdString();
        ASSERT_NE(owner_of(path), ::geteuid());
    }

    // Makes path with mode 1777, as /tmp.
    static void make_open(const QString& path)
    {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 01777), 0);
    }

    static uid_t owner_of(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : ::geteuid();
    }

    static mode_t mode_of(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    std::unique_ptr<TempRoot> root;
    QTemporaryDir shared{QDir::tempPath() + "/jk-lock-XXXXXX"};
    EnvGuard env;
    QString folder;
    QString anyone;
    QString cache;
};

TEST_F(LockFolderTest, AnotherUsersFilesWhereTheLockUsedToFallBackDoNotEndTheStart)
{
    // Without a runtime folder of the session the lock used to go to the
    // temporary folder under a name anybody can work out. The other user
    // makes the runtime folder that Qt would pick there and, at the lock's
    // old name, a link of theirs.
    const QByteArray id = QCryptographicHash::hash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).toUtf8(),
                                                   QCryptographicHash::Sha1)
                              .toHex()
                              .left(16);
    const QString user = QString::fromLocal8Bit(qgetenv("USER").isEmpty() ? "root" : qgetenv("USER"));
    const QString planted = anyone + "/jacketeer-" + QString::number(::getuid()) + "-" + id + ".lock";
    make_theirs(anyone + "/runtime-" + user);
    make_theirs(anyone + "/runtime-root");
    ASSERT_EQ(exit_code_as_ordinary_user([&planted] {
                  return ::symlink("/nonexistent", QFile::encodeName(planted).constData()) == 0 ? 0 : 1;
              }),
              0);
    ASSERT_NE(owner_of(planted), ::geteuid());

    const SingleInstance lock("jacketeer", folder);
    EXPECT_EQ(lock.state(), SingleInstance::State::acquired) << lock.problem().toStdString();
    EXPECT_TRUE(lock.lock_path().startsWith(cache + "/Tessaly/locks/")) << lock.lock_path().toStdString();
    EXPECT_EQ(mode_of(cache + "/Tessaly/locks"), mode_t(0700));
    // A second start of the same user's program finds it running.
    const SingleInstance second("jacketeer", folder);
    EXPECT_EQ(second.state(), SingleInstance::State::running);
}

TEST_F(LockFolderTest, OnlyAFolderOfTheUsersOwnClosedToOthersHoldsTheLock)
{
    enum class Where { runtime, cache, none };
    struct Case {
        const char* name;
        std::function<void(const QString& path)> runtime;  // makes the runtime folder at path; empty: unset
        std::function<void(const QString& path)> locks;    // makes the cache's lock folder; empty: left missing
        Where where;
        const char* problem;  // a part of problem() when no folder fits
    };
    const auto own = [](mode_t mode) {
        return [mode](const QString& path) {
            ASSERT_TRUE(QDir().mkpath(path));
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        };
    };
    const auto theirs = [](const QString& path) { make_theirs(path); };
    const auto link_to_own = [&own](const QString& path) {
        own(0700)(path + "-target");
        ASSERT_EQ(::symlink(QFile::encodeName(path + "-target").constData(), QFile::encodeName(path).constData()), 0);
    };
    const Case cases[] = {
        {"runtime folder of the user's own", own(0700), {}, Where::runtime, ""},
        {"runtime folder others may read but not write", own(0755), {}, Where::runtime, ""},
        {"runtime folder of another user", theirs, {}, Where::cache, ""},
        {"runtime folder anybody may write", own(0777), {}, Where::cache, ""},
        {"runtime folder that is a link to the user's own", link_to_own, {}, Where::cache, ""},
        {"no runtime folder, no lock folder yet", {}, {}, Where::cache, ""},
        {"lock folder of another user", {}, theirs, Where::none, "belongs to another user"},
        {"lock folder anybody may write", {}, own(0777), Where::none, "may be written by other users"},
        {"lock folder that is a link", {}, link_to_own, Where::none, "is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = anyone + "/" + QString(c.name).replace(' ', '-');
        const QString runtime = base + "/run";
        const QString locks = base + "/cache/Tessaly/locks";
        EnvGuard case_env;
        case_env.set("XDG_CACHE_HOME", base + "/cache");
        // The folders above are open to anybody, so that the other user can
        // make theirs there; only the folder itself counts.
        if (c.runtime) {
            make_open(base);
            c.runtime(runtime);
            case_env.set("XDG_RUNTIME_DIR", runtime);
        }
        if (c.locks) {
            make_open(base + "/cache/Tessaly");
            c.locks(locks);
        }
        const uid_t locks_owner = owner_of(locks);
        const mode_t locks_mode = mode_of(locks);

        const SingleInstance lock("jacketeer", folder);
        switch (c.where) {
        case Where::runtime:
            EXPECT_EQ(lock.state(), SingleInstance::State::acquired) << lock.problem().toStdString();
            EXPECT_TRUE(lock.lock_path().startsWith(runtime + "/")) << lock.lock_path().toStdString();
            break;
        case Where::cache:
            EXPECT_EQ(lock.state(), SingleInstance::State::acquired) << lock.problem().toStdString();
            EXPECT_TRUE(lock.lock_path().startsWith(locks + "/")) << lock.lock_path().toStdString();
            EXPECT_EQ(mode_of(locks), mode_t(0700));
            break;
        case Where::none:
            // Refused as it is: not taken over, not opened up, nothing put in.
            EXPECT_EQ(lock.state(), SingleInstance::State::unusable);
            EXPECT_TRUE(lock.problem().contains(locks + " " + c.problem)) << lock.problem().toStdString();
            EXPECT_TRUE(lock.lock_path().isEmpty());
            EXPECT_EQ(owner_of(locks), locks_owner);
            EXPECT_EQ(mode_of(locks), locks_mode);
            EXPECT_TRUE(QDir(locks).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
            break;
        }
    }
}

}  // namespace
