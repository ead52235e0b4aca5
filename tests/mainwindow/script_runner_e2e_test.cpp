// The test script's commands in the real jacketeer program: they run one at
// a time from the event loop, "wait-log" holds the next command back until
// the log has the line it waits for, "press" clicks a named button wherever
// it is, and the status panel's texts reach the test log.

#include "support/file_contents.h"
#include "support/installation.h"
#include "support/log_wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

QString dump(const Installation& inst)
{
    return inst.log_lines().join('\n');
}

void append_to_log(const Installation& inst, const QByteArray& line)
{
    QFile f(inst.log_path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write(line + "\n");
}

TEST(ScriptRunner, WaitLogGoesOnOnlyAfterTheLineIsWritten)
{
    Installation inst;
    inst.set_script({"do: wait-log 20 marker: go on", "do: menu mnu_file_exit"});
    auto p = inst.start("jacketeer");
    ASSERT_TRUE(inst.wait_for_log("ready: ")) << dump(inst).toStdString();
    // A line that only looks like it does not count.
    append_to_log(inst, "marker: go");
    // The wait has read the log with that line in it when it says it read
    // more lines than stand before the line (or the program went on).
    ASSERT_TRUE(wait_for_lines(
        inst.log_path(),
        [](const QStringList& log) {
        const qsizetype marker = log.indexOf("marker: go");
        for (qsizetype i = marker + 1; marker >= 0 && i < log.size(); ++i)
            if (log[i].startsWith("wait-log: ") && log[i].section(' ', 1, 1).toInt() > marker)
                return true;
        return index_of_prefix(log, "exit: ") >= 0;
        },
        20000))
        << dump(inst).toStdString();
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_EQ(index_of_prefix(inst.log_lines(), "exit: "), -1) << dump(inst).toStdString();

    append_to_log(inst, "marker: go on");
    ASSERT_TRUE(p->waitForFinished(20000)) << dump(inst).toStdString();
    EXPECT_EQ(p->exitCode(), 0);
    const QStringList log = inst.log_lines();
    EXPECT_GT(index_of_prefix(log, "exit: 0"), index_of_prefix(log, "marker: go on"));
    EXPECT_EQ(index_of_prefix(log, "wait-timeout: "), -1);
}

// Each wait searches after the line the wait before it matched; a wait that
// times out says so and the script goes on to its end.
TEST(ScriptRunner, WaitLogSearchesAfterThePreviousMatchAndTimesOut)
{
    struct Case {
        const char* name;
        QStringList waits;
        QStringList timeouts;  // the "wait-timeout: " lines, in order
        QString also;          // another line the waits write, or empty
    } cases[] = {
        {"a line never written", {"do: wait-log 1 never: written"}, {"wait-timeout: never: written"}, {}},
        {"one line matched once",
         {"do: wait-log 10 ready: Jacketeer", "do: wait-log 1 ready: Jacketeer"},
         {"wait-timeout: ready: Jacketeer"},
         {}},
        {"two stages in their order",
         {"do: wait-log 10 stage: Loading...Settings", "do: wait-log 10 stage: Loading...Load Complete"},
         {},
         {}},
        {"stages against their order",
         {"do: wait-log 10 stage: Loading...Load Complete", "do: wait-log 1 stage: Loading...Settings",
          "do: wait-log 10 ready: "},
         {"wait-timeout: stage: Loading...Settings"},
         {}},
        {"no prefix", {"do: wait-log 5"}, {}, "do: wait-log: expects SECONDS PREFIX: wait-log 5"},
        {"no number", {"do: wait-log soon ready: "}, {}, "do: wait-log: expects SECONDS PREFIX: wait-log soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst;
        QStringList script = c.waits;
        script << "do: menu mnu_file_exit";
        inst.set_script(script);
        EXPECT_EQ(inst.run("jacketeer", {}, 30000), 0) << dump(inst).toStdString();
        const QStringList log = inst.log_lines();
        QStringList timeouts;
        for (const QString& line : log)
            if (line.startsWith("wait-timeout: "))
                timeouts << line;
        EXPECT_EQ(timeouts, c.timeouts) << dump(inst).toStdString();
        if (!timeouts.isEmpty()) {
            EXPECT_LT(log.indexOf(timeouts.last()), index_of_prefix(log, "exit: 0"));
        }
        EXPECT_GE(index_of_prefix(log, "exit: 0"), 0);
        if (!c.also.isEmpty()) {
            EXPECT_GE(index_of_prefix(log, c.also), 0) << dump(inst).toStdString();
        }
    }
}

TEST(ScriptRunner, PressClicksANamedButtonAndSaysWhenItCannot)
{
    // A new cover window takes its type from the media type, a disc label,
    // which has no Reverse button to press; the DVD front cover has one.
    Installation inst;
    inst.set_script({"do: menu mnu_file_new_cover", "do: press cmd_reverse", "do: menu mnu_mode_dvd_front",
                     "do: press cmd_reverse", "do: press no_such_button", "do: menu mnu_file_exit"});
    EXPECT_EQ(inst.run("jacketeer", {}, 30000), 0) << dump(inst).toStdString();
    const QStringList log = inst.log_lines();
    const int refused = index_of_prefix(log, "do: press: cmd_reverse is hidden or disabled");
    // The switch to the front cover gave the window two sides to swap.
    const int reversed = static_cast<int>(log.indexOf("status: Swapped Images"));
    EXPECT_GE(refused, 0) << dump(inst).toStdString();
    EXPECT_GT(reversed, refused) << dump(inst).toStdString();
    EXPECT_GT(index_of_prefix(log, "do: press: no button no_such_button"), reversed);
}

TEST(ScriptRunner, CommandsAfterAModalDialogRunWhileItIsOpen)
{
    // File > Print Preview shows its window modally; the next command
    // presses its Close button, and the script goes on to File > Exit.
    Installation inst;
    inst.set_script({"do: menu mnu_file_new_cover", "do: menu mnu_file_print_preview", "do: press cmd_close",
                     "do: report windows", "do: menu mnu_file_exit"});
    EXPECT_EQ(inst.run("jacketeer", {}, 30000), 0) << dump(inst).toStdString();
    const QStringList log = inst.log_lines();
    EXPECT_EQ(index_of_prefix(log, "do: press: "), -1) << dump(inst).toStdString();
    EXPECT_GE(index_of_prefix(log, "windows: "), 0);
    EXPECT_GE(index_of_prefix(log, "exit: 0"), 0);
}

TEST(ScriptRunner, StatusPanelTextsReachTheLog)
{
    Installation inst;
    inst.set_script({"do: menu mnu_file_new_cover", "do: menu mnu_file_new_cover", "do: menu mnu_file_exit"});
    EXPECT_EQ(inst.run("jacketeer", {}, 30000), 0) << dump(inst).toStdString();
    QStringList status;
    for (const QString& line : inst.log_lines())
        if (line.startsWith("status: ") && line.endsWith(" is Active form"))
            status << line;
    // Each new cover window, on its activation.
    ASSERT_GE(status.size(), 2) << dump(inst).toStdString();
    EXPECT_NE(status.first(), status.last());
}

void append_to_script(const Installation& inst, const QByteArray& lines)
{
    QFile f(inst.script_path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write(lines);
}

// A followed script drives the running program step by step: the writer
// appends commands and a mark, and the mark shows once they have run, also
// while a modal window a command opened is still showing.
TEST(ScriptRunner, FollowedScriptRunsAppendedCommandsUntilExit)
{
    Installation inst;
    inst.set_environment("JACKETEER_TEST_FOLLOW", "1");
    inst.set_script({"do: mark started"});
    auto p = inst.start("jacketeer");
    ASSERT_TRUE(inst.wait_for_log("mark: started")) << dump(inst).toStdString();

    append_to_script(inst, "do: menu mnu_file_new_cover\ndo: report windows\ndo: mark 1\n");
    ASSERT_TRUE(inst.wait_for_log("mark: 1")) << dump(inst).toStdString();
    QStringList log = inst.log_lines();
    const int windows = index_of_prefix(log, "windows: ");
    ASSERT_GE(windows, 0) << dump(inst).toStdString();
    EXPECT_FALSE(log[windows].section(": ", 1).isEmpty()) << dump(inst).toStdString();
    EXPECT_LT(windows, index_of_prefix(log, "mark: 1"));

    // The preview window is modal: its mark is written while it shows, and
    // the command appended after the mark closes it.
    append_to_script(inst, "do: menu mnu_file_print_preview\ndo: mark 2\n");
    ASSERT_TRUE(inst.wait_for_log("mark: 2")) << dump(inst).toStdString();
    EXPECT_EQ(p->state(), QProcess::Running);
    append_to_script(inst, "do: press cmd_close\ndo: mark 3\n");
    ASSERT_TRUE(inst.wait_for_log("mark: 3")) << dump(inst).toStdString();

    append_to_script(inst, "do: menu mnu_file_exit\n");
    ASSERT_TRUE(p->waitForFinished(30000)) << dump(inst).toStdString();
    EXPECT_EQ(p->exitCode(), 0);
    log = inst.log_lines();
    EXPECT_EQ(index_of_prefix(log, "do: press: "), -1) << dump(inst).toStdString();
    EXPECT_GT(index_of_prefix(log, "exit: 0"), index_of_prefix(log, "mark: 3"));
}

// Help > Freshen ends the program and starts Freshen, which takes the
// followed script over: it runs the commands written after the one that
// started it, and none of those before.
TEST(ScriptRunner, FreshenTakesAFollowedScriptOverFromTheCommandThatStartedIt)
{
    Installation inst;
    inst.set_environment("JACKETEER_TEST_FOLLOW", "1");
    inst.set_script({"do: mark 0"});
    auto p = inst.start("jacketeer");
    ASSERT_TRUE(inst.wait_for_log("mark: 0")) << dump(inst).toStdString();

    append_to_script(inst, "do: menu mnu_help_freshen\ndo: mark 1\n");
    ASSERT_TRUE(p->waitForFinished(30000)) << dump(inst).toStdString();
    EXPECT_EQ(p->exitCode(), 0);
    ASSERT_TRUE(inst.wait_for_log("mark: 1", 30000)) << dump(inst).toStdString();
    append_to_script(inst, "do: report progress\ndo: mark 2\ndo: close\n");
    ASSERT_TRUE(inst.wait_for_log("mark: 2", 30000)) << dump(inst).toStdString();
    ASSERT_TRUE(started_programs_end(inst.log_lines(), 30000)) << dump(inst).toStdString();

    const QStringList log = inst.log_lines();
    EXPECT_EQ(log.filter(QRegularExpression("^mark: ")), (QStringList{"mark: 0", "mark: 1", "mark: 2"}))
        << dump(inst).toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: unknown verb"), -1) << dump(inst).toStdString();
    const int progress = index_of_prefix(log, "progress: ");
    EXPECT_GT(progress, static_cast<int>(log.indexOf("mark: 1"))) << dump(inst).toStdString();
    EXPECT_LT(progress, static_cast<int>(log.indexOf("mark: 2"))) << dump(inst).toStdString();
}

// A script read whole: Freshen, started by Help > Freshen, runs the commands
// after the one that started it, not the program's own again (a "grab" run
// twice wrote Freshen's window over the main window's picture).
TEST(ScriptRunner, FreshenRunsOnlyTheCommandsAfterTheOneThatStartedIt)
{
    Installation inst;
    inst.set_script({"do: mark 0", "do: menu mnu_help_freshen", "do: mark 1", "do: close"});
    auto p = inst.start("jacketeer");
    ASSERT_TRUE(p->waitForFinished(30000)) << dump(inst).toStdString();
    EXPECT_EQ(p->exitCode(), 0);
    ASSERT_TRUE(inst.wait_for_log("mark: 1", 30000)) << dump(inst).toStdString();
    ASSERT_TRUE(started_programs_end(inst.log_lines(), 30000)) << dump(inst).toStdString();

    const QStringList log = inst.log_lines();
    EXPECT_EQ(log.filter(QRegularExpression("^mark: ")), (QStringList{"mark: 0", "mark: 1"}))
        << dump(inst).toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: unknown verb"), -1) << dump(inst).toStdString();
}

}  // namespace
