// The runner of the test script's commands, in the test process with verbs
// of the test's own: the event loop runs between two commands and while a
// wait-log waits.

#include "scripted/script_runner.h"

#include "scripted/script_verbs.h"
#include "platform/test_mode.h"
#include "support/event_wait.h"
#include "support/file_contents.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

class ScriptRunnerInProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        script_verbs::clear_verbs();
        env.set("JACKETEER_TEST_SCRIPT", root.root() + "/script.txt");
        env.set("JACKETEER_TEST_LOG", root.root() + "/test.log");
        test_mode::reset();
        // "note TEXT" writes "note: TEXT"; "later MS TEXT" writes it MS
        // milliseconds from now, from a timer.
        script_verbs::add_verb("note", [](const QStringList&, const QString& command) {
            test_mode::log("note", command.section(' ', 1));
        });
        script_verbs::add_verb("later", [](const QStringList& words, const QString& command) {
            const QString text = command.section(' ', 2);
            QTimer::singleShot(words.value(1).toInt(), qApp, [text] { test_mode::log("note", text); });
        });
    }
    void TearDown() override
    {
        script_verbs::clear_verbs();
        test_mode::reset();
    }

    // Runs the script's commands to their end from the event loop.
    QStringList run(const QStringList& script)
    {
        root.write("script.txt", script.join('\n').toUtf8() + "\n");
        ScriptRunner runner;
        runner.start();
        EXPECT_FALSE(runner.finished());
        EXPECT_TRUE(run_events_until([&] { return runner.finished(); }, 20000));
        // What timers the script left running may still write.
        return without_wait_notes(test_mode::log_lines());
    }

    // The log without the lines a waiting wait-log writes when it has read
    // new lines (how many come depends on when the readings fall).
    static QStringList without_wait_notes(QStringList log)
    {
        log.removeIf([](const QString& line) { return line.startsWith(QLatin1String("wait-log: ")); });
        return log;
    }

    TempRoot root;
    EnvGuard env;
};

TEST_F(ScriptRunnerInProcess, EventLoopRunsBetweenTwoCommands)
{
    // A timer due at once fires before the next command starts.
    EXPECT_EQ(run({"do: later 0 fired", "do: note second", "do: note third"}),
              (QStringList{"note: fired", "note: second", "note: third"}));
}

TEST_F(ScriptRunnerInProcess, WaitLogWaitsForATimerOfTheProgram)
{
    struct Case {
        const char* name;
        QStringList script;
        QStringList log;
    } cases[] = {
        {"written in time",
         {"do: later 300 late line", "do: wait-log 5 note: late", "do: note after"},
         {"note: late line", "note: after"}},
        {"written too late",
         {"do: later 1500 late line", "do: wait-log 0.2 note: late", "do: note after", "do: wait-log 5 note: late"},
         {"wait-timeout: note: late", "note: after", "note: late line"}},
        {"a match is used once",
         {"do: note one", "do: wait-log 5 note: one", "do: wait-log 0.1 note: one", "do: note two"},
         {"note: one", "wait-timeout: note: one", "note: two"}},
        {"a prefix with blanks, and an unknown verb",
         {"do: later 100 a  b", "do: wait-log 5 note: a  b", "do: nothing here"},
         {"note: a  b", "do: unknown verb: nothing here"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(root.root() + "/test.log");
        test_mode::reset();
        QStringList log = run(c.script);
        // The last timer of a case may still be due.
        run_events_until(
            [&] {
            log = without_wait_notes(test_mode::log_lines());
            return log.size() >= c.log.size();
            },
            3000);
        EXPECT_EQ(log, c.log);
    }
}

// A followed script: what is appended while the runner runs is taken in
// order, answers as well as commands, a line still without its line break
// waits for it, and the runner never ends.
TEST_F(ScriptRunnerInProcess, FollowedScriptTakesAppendedLines)
{
    env.set("JACKETEER_TEST_FOLLOW", "1");
    test_mode::reset();
    // The timer fires after the runner has looked for a command after
    // "later" and found none.
    root.write("script.txt", "do: later 200 one\n");
    const QString script = root.root() + "/script.txt";
    const auto append = [&](const QByteArray& bytes) {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(bytes);
    };
    const auto log_has = [](const QString& line) { return [line] { return test_mode::log_lines().contains(line); }; };
    // "ask KIND" writes the next answer of that kind, as a prompt takes it.
    script_verbs::add_verb("ask", [](const QStringList& words, const QString&) {
        test_mode::log("asked", test_mode::next_answer(words.value(1)).value_or("(none)"));
    });
    ScriptRunner runner;
    runner.start();
    ASSERT_TRUE(run_events_until(log_has("note: one"), 10000));
    // Out of commands, the runner waits for more.
    ASSERT_FALSE(runner.finished());

    append("message: Yes\ndo: ask message\ndo: note two\ndo: mark 1\ndo: note thr");
    ASSERT_TRUE(run_events_until(log_has("mark: 1"), 10000)) << test_mode::log_lines().join('\n').toStdString();
    // The reading that found the mark found the unfinished line too.
    append("ee\ndo: mark 2\n");
    ASSERT_TRUE(run_events_until(log_has("mark: 2"), 10000)) << test_mode::log_lines().join('\n').toStdString();
    EXPECT_EQ(without_wait_notes(test_mode::log_lines()),
              (QStringList{"note: one", "asked: Yes", "note: two", "mark: 1", "note: three", "mark: 2"}));
    EXPECT_FALSE(runner.finished());
}

// Without the follow switch the script is read once: a line appended after
// the commands ran out is never run.
TEST_F(ScriptRunnerInProcess, UnfollowedScriptEndsWithItsLastCommand)
{
    EXPECT_EQ(run({"do: note one", "do: mark end"}), (QStringList{"note: one", "mark: end"}));
    QFile f(root.root() + "/script.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write("do: note late\n");
    f.close();
    EXPECT_EQ(test_mode::next_answer("do"), std::nullopt);
}

}  // namespace
