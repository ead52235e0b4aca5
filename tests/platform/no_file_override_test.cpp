// The guard that lets a root test meet file permissions: it takes effect on
// its own thread only, for its scope only, also when an assertion leaves
// the scope early; and the child that is an ordinary user.

#include "support/no_file_override.h"
#include "support/ordinary_user_child.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool can_open(const QString& path, int flags)
{
    const int fd = ::open(native(path).constData(), flags | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool can_list(const QString& path)
{
    DIR* dir = ::opendir(native(path).constData());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

bool can_make_file_in(const QString& folder)
{
    const QString file = folder + "/new.txt";
    const bool made = can_open(file, O_WRONLY | O_CREAT | O_EXCL);
    ::unlink(native(file).constData());
    return made;
}

struct Denial {
    const char* name;
    std::function<bool()> attempt;  // true: the permission was passed over
};

// What a mode forbids its owner, made in folder: read a mode-0 file, make a
// file in a 0500 folder, list a mode-0 folder.
std::vector<Denial> denials(const QTemporaryDir& folder)
{
    const QString file = folder.filePath("mode0.txt");
    const QString locked = folder.filePath("locked");
    const QString closed = folder.filePath("closed");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("secret");
    f.close();
    ::chmod(native(file).constData(), 0);
    QDir().mkdir(locked);
    ::chmod(native(locked).constData(), 0500);
    QDir().mkdir(closed);
    ::chmod(native(closed).constData(), 0);
    return {
        {"read a mode-0 file", [file] { return can_open(file, O_RDONLY); }},
        {"make a file in a 0500 folder", [locked] { return can_make_file_in(locked); }},
        {"list a mode-0 folder", [closed] { return can_list(closed); }},
    };
}

TEST(NoFileOverride, ModesBindTheThreadWithinTheGuardAndRootIsBackAfter)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const bool root_powers = thread_overrides_file_modes();
    EXPECT_EQ(root_powers, ::geteuid() == 0);
    for (const Denial& d : denials(folder)) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.attempt(), root_powers) << "before the guard";
        {
            const NoFileOverride guard;
            EXPECT_FALSE(thread_overrides_file_modes());
            EXPECT_FALSE(d.attempt()) << "within the guard";
            {
                const NoFileOverride inner;
                EXPECT_FALSE(d.attempt()) << "within a second guard";
            }
            EXPECT_FALSE(d.attempt()) << "after the second guard, within the first";
        }
        EXPECT_EQ(thread_overrides_file_modes(), root_powers);
        EXPECT_EQ(d.attempt(), root_powers) << "after the guard";
    }
    ::chmod(native(folder.filePath("locked")).constData(), 0700);
    ::chmod(native(folder.filePath("closed")).constData(), 0700);
}

// The guard changes its own thread alone: a thread that was running before
// keeps its powers (code under test that hands its file work to a pool
// thread does not meet the modes), while a thread started within the guard
// begins with the thread's dropped set, as a new thread takes its creator's.
TEST(NoFileOverride, AThreadRunningBeforeKeepsItsPowersANewOneStartsWithout)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const bool root_powers = thread_overrides_file_modes();
    const std::vector<Denial> cases = denials(folder);
    struct Seen {
        bool powers = false;
        std::vector<bool> passed;
    };
    const auto look = [&cases] {
        Seen seen;
        seen.powers = thread_overrides_file_modes();
        for (const Denial& d : cases)
            seen.passed.push_back(d.attempt());
        return seen;
    };
    std::promise<void> go;
    std::future<Seen> earlier = std::async(std::launch::async, [&look, started = go.get_future()] {
        started.wait();
        return look();
    });
    Seen later;
    {
        const NoFileOverride guard;
        go.set_value();
        earlier.wait();
        std::thread([&] { later = look(); }).join();
        EXPECT_FALSE(look().powers);
    }
    const Seen before = earlier.get();
    EXPECT_EQ(before.powers, root_powers);
    EXPECT_EQ(before.passed, std::vector<bool>(cases.size(), root_powers));
    EXPECT_FALSE(later.powers);
    EXPECT_EQ(later.passed, std::vector<bool>(cases.size(), false));
    ::chmod(native(folder.filePath("locked")).constData(), 0700);
    ::chmod(native(folder.filePath("closed")).constData(), 0700);
}

void fail_within_the_guard()
{
    const NoFileOverride guard;
    ASSERT_TRUE(thread_overrides_file_modes()) << "failed within the guard";
}

TEST(NoFileOverride, AFailedAssertionWithinTheGuardStillEndsIt)
{
    const bool root_powers = thread_overrides_file_modes();
    EXPECT_FATAL_FAILURE(fail_within_the_guard(), "failed within the guard");
    EXPECT_EQ(thread_overrides_file_modes(), root_powers);
}

// The child is an ordinary user: it has no power over modes, its real user
// is not root (access() answers for it), and the test sees what it returned.
TEST(OrdinaryUserChild, RunsWorkAsAnOrdinaryUserAndGivesBackItsCode)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("mine.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ::chmod(native(file).constData(), 0444);
    const bool root = ::geteuid() == 0;
    const int code = exit_code_as_ordinary_user([&] {
        if (::getuid() == 0 || ::geteuid() == 0)
            return 1;
        if (root &&
            (::geteuid() != k_ordinary_user_id || ::getgid() != k_ordinary_user_id || ::getgroups(0, nullptr) != 0))
            return 2;
        if (thread_overrides_file_modes())
            return 3;
        if (::access(native(file).constData(), W_OK) == 0)
            return 4;
        return 42;
    });
    EXPECT_EQ(code, 42);
    EXPECT_EQ(exit_code_as_ordinary_user([] { return 0; }), 0);
    EXPECT_EQ(exit_code_as_ordinary_user([]() -> int { throw std::runtime_error("failed in the child"); }), -1);
    // The parent stays who it was.
    EXPECT_EQ(::geteuid() == 0, root);
}

}  // namespace
