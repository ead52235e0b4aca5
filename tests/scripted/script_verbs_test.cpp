#include "scripted/script_verbs.h"
#include "support/env_guard.h"
#include "support/file_contents.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A test log of its own, and an empty verb table before and after.
class ScriptVerbs : public ::testing::Test {
protected:
    void SetUp() override
    {
        script_verbs::clear_verbs();
        env.set("JACKETEER_TEST_LOG", log_path());
    }
    void TearDown() override { script_verbs::clear_verbs(); }

    QString log_path() const { return dir.filePath("test.log"); }
    QStringList log() const { return read_lines(log_path()); }

    // A handler that notes which verb ran with what.
    script_verbs::VerbHandler note(const QString& verb)
    {
        return [this, verb](const QStringList& words, const QString& command) {
            ran << verb + " [" + words.join('|') + "] <" + command + ">";
        };
    }

    QTemporaryDir dir;
    EnvGuard env;
    QStringList ran;
};

TEST_F(ScriptVerbs, CommandRunsTheVerbOfMostLeadingWords)
{
    script_verbs::add_verb("menu", note("menu"));
    script_verbs::add_verb("grab", note("grab"));
    script_verbs::add_verb("report panes", note("report panes"));
    script_verbs::add_verb("report  printer ", note("report printer"));
    script_verbs::add_verb("preview", note("preview"));
    script_verbs::add_verb("preview now", note("preview now"));

    struct Case {
        const char* command;
        bool known;
        const char* ran;  // what the handler saw; empty for an unknown verb
    } cases[] = {
        {"menu mnu_file_exit", true, "menu [menu|mnu_file_exit] <menu mnu_file_exit>"},
        {"menu", true, "menu [menu] <menu>"},
        // The whole text reaches the handler, blanks and all.
        {"grab /tmp/a  b.png", true, "grab [grab|/tmp/a|b.png] <grab /tmp/a  b.png>"},
        {"  menu   a b", true, "menu [menu|a|b] <  menu   a b>"},
        {"report panes", true, "report panes [report|panes] <report panes>"},
        {"report printer extra", true, "report printer [report|printer|extra] <report printer extra>"},
        {"preview /tmp/p.png", true, "preview [preview|/tmp/p.png] <preview /tmp/p.png>"},
        {"preview now /tmp/p.png", true, "preview now [preview|now|/tmp/p.png] <preview now /tmp/p.png>"},
        // A part of a longer name is no verb of its own.
        {"report", false, ""},
        {"report preview", false, ""},
        // Verb names are matched as written.
        {"Menu mnu_file_exit", false, ""},
        {"frobnicate 1 2", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        ran.clear();
        QFile::remove(log_path());
        EXPECT_EQ(script_verbs::run_command(c.command), c.known) << c.command;
        if (c.known) {
            EXPECT_EQ(ran, QStringList{c.ran}) << c.command;
            EXPECT_TRUE(log().isEmpty()) << c.command;
        } else {
            EXPECT_TRUE(ran.isEmpty()) << c.command;
            EXPECT_EQ(log(), QStringList{QString("do: unknown verb: ") + c.command}) << c.command;
        }
    }
}

TEST_F(ScriptVerbs, AddingATakenNameReplacesTheHandler)
{
    script_verbs::add_verb("close", note("first"));
    script_verbs::add_verb("close", note("second"));
    EXPECT_TRUE(script_verbs::run_command("close"));
    EXPECT_EQ(ran, QStringList{"second [close] <close>"});

    // An empty handler or name adds nothing and keeps what is there.
    ran.clear();
    script_verbs::add_verb("close", {});
    script_verbs::add_verb("  ", note("blank"));
    EXPECT_TRUE(script_verbs::run_command("close"));
    EXPECT_EQ(ran, QStringList{"second [close] <close>"});
}

TEST_F(ScriptVerbs, HandlerMayReplaceItsOwnVerbWhileRunning)
{
    int runs = 0;
    script_verbs::add_verb("again", [&](const QStringList& words, const QString&) {
        ++runs;
        // Long enough to live outside the function object's small buffer:
        // replacing the running handler frees the old one.
        const QString padding(64, 'x');
        script_verbs::add_verb("again", [&runs, padding, words](const QStringList&, const QString&) { runs += 10; });
        EXPECT_EQ(words, QStringList({"again", "now"}));
    });
    EXPECT_TRUE(script_verbs::run_command("again now"));
    EXPECT_TRUE(script_verbs::run_command("again"));
    EXPECT_EQ(runs, 11);
}

TEST_F(ScriptVerbs, ClearForgetsEveryVerb)
{
    script_verbs::add_verb("menu", note("menu"));
    script_verbs::add_verb("report panes", note("report panes"));
    script_verbs::clear_verbs();
    EXPECT_FALSE(script_verbs::run_command("menu mnu_file_exit"));
    EXPECT_FALSE(script_verbs::run_command("report panes"));
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(log(), QStringList({"do: unknown verb: menu mnu_file_exit", "do: unknown verb: report panes"}));
}

}  // namespace
