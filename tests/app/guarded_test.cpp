#include "app/guarded.h"
#include "app/log.h"
#include "app/settings.h"
#include "platform/process.h"
#include "support/env_guard.h"
#include "support/file_contents.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace {

struct ProcessGone {
    int code;
};

// The program log and the test log of one test; both, the log level and the
// line counter are put back afterwards.
class GuardedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_level = settings.Logging_Level;
        saved_counter = log_counter;
        env.set("JACKETEER_TEST_LOG", dir.path() + "/test.log");
        env.unset("JACKETEER_TEST_SCRIPT");
        set_log_sink([this](int, const QString& text) {
            if (sink_throws)
                throw std::runtime_error("log list gone");
            log_rows << text;
        });
    }
    void TearDown() override
    {
        set_log_sink({});
        set_end_process_hook({});
        settings.Logging_Level = saved_level;
        log_counter = saved_counter;
    }

    QStringList guard_lines() const
    {
        QStringList out;
        for (const QString& line : read_lines(dir.path() + "/test.log"))
            if (line.startsWith("guard: "))
                out << line;
        return out;
    }

    QTemporaryDir dir;
    EnvGuard env;
    QStringList log_rows;
    bool sink_throws = false;
    std::int16_t saved_level = 0;
    int saved_counter = 0;
};

TEST_F(GuardedTest, FailedStepLeavesItsNameAndReason)
{
    struct Case {
        const char* name;
        std::function<void()> step;
        std::int16_t logging_level;
        QStringList log_rows;     // program log
        QStringList guard_lines;  // test log
    } cases[] = {
        {"std::exception",
         [] { throw std::runtime_error("disk full"); },
         2,
         {"write the list: disk full"},
         {"guard: write the list: disk full"}},
        {"another exception",
         [] { throw std::out_of_range("row 12"); },
         3,
         {"write the list: row 12"},
         {"guard: write the list: row 12"}},
        {"something that is no std::exception",
         [] { throw 7; },
         2,
         {"write the list: unknown error"},
         {"guard: write the list: unknown error"}},
        {"below level 2 the log list keeps quiet, the test log does not",
         [] { throw std::runtime_error("disk full"); },
         1,
         {},
         {"guard: write the list: disk full"}},
        {"no failure, no line", [] {}, 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Logging_Level = c.logging_level;
        log_rows.clear();
        QFile::remove(dir.path() + "/test.log");
        guarded("write the list", c.step);
        EXPECT_EQ(log_rows, c.log_rows);
        EXPECT_EQ(guard_lines(), c.guard_lines);
    }
}

TEST_F(GuardedTest, NameMayBeBuiltAtRunTime)
{
    settings.Logging_Level = 2;
    const QString file = "Default.swt";
    guarded("load swatches " + file, [] { throw std::runtime_error("missing"); });
    EXPECT_EQ(log_rows, QStringList{"load swatches Default.swt: missing"});
}

TEST_F(GuardedTest, FailingLogListDoesNotEscapeTheGuard)
{
    settings.Logging_Level = 2;
    sink_throws = true;
    EXPECT_NO_THROW(guarded("save settings", [] { throw std::runtime_error("read-only"); }));
    EXPECT_EQ(guard_lines(), QStringList{"guard: save settings: read-only"});
}

// A test's hook makes end_process_now throw; that is the end of the
// program, not the failure of the step that ended it.
TEST_F(GuardedTest, EndOfTheProcessPassesThrough)
{
    set_end_process_hook([](int code) { throw ProcessGone{code}; });
    try {
        guarded("check installation", [] { end_process_now(3); });
        ADD_FAILURE() << "the end of the process was swallowed";
    } catch (const ProcessGone& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_TRUE(guard_lines().isEmpty());

    // A new hook starts a new process as far as the guard knows.
    set_end_process_hook({});
    guarded("check installation", [] { throw 1; });
    EXPECT_EQ(guard_lines(), QStringList{"guard: check installation: unknown error"});
}

TEST_F(GuardedTest, FatalGuardWritesItsLineThenAborts)
{
    // The child of the death test writes into this test's log: the fork
    // keeps the environment set here. Fatal guards go on in the child alone.
    env.set("JACKETEER_TEST_SCRIPT", dir.path() + "/script.txt");
    EXPECT_DEATH(
        {
            set_fatal_guards(true);
            guarded("load templates", [] { throw std::runtime_error("bad row"); });
        },
        "load templates: bad row");
    EXPECT_EQ(guard_lines(), QStringList{"guard: load templates: bad row"});
}

}  // namespace
