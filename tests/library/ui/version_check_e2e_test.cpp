// The real jacketeer program on a virtual X display (Xvfb; the offscreen
// platform when Xvfb is missing) checking the server's version list at its
// start: a newer Jacketeer offered and declined or taken (the updater
// starts and the program ends), a missing list and a dead server, and the
// check switched off. The main window after the check is kept in the build
// folder's artifacts/library.

#include "app/language.h"
#include "platform/program_clock.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_state.h"
#include "support/site_files.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <memory>

namespace {

const QString k_list_path = QStringLiteral("/content/freshen2/UpdateList/versions.txt");
const QString k_offer =
    QStringLiteral("prompt: There is a new version of \"Jacketeer\" available!\\n\\n   Your Version:  4.0.0\\n"
                   "Latest Version:  4.0.1\\n\\nWould you like to run Freshen now?");

class VersionCheckEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        display = std::make_unique<XvfbDisplay>();
        inst = std::make_unique<Installation>();
        inst->use_display(display->display());
        server = std::make_unique<LocalHttpServer>(inst->root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        user_language = QStringLiteral("English");
        write_bytes(server->root() + k_list_path,
                    "[APP]jacketeer[/APP][TITLE]Jacketeer[/TITLE][VER]4.0.1[/VER][EXT]program[/EXT]\r\n"
                    "[APP]varevu[/APP][TITLE]Varevu[/TITLE][VER]2.3.1[/VER][EXT]program[/EXT]\r\n");
        use_update_server(server->host());
        check_update(true);
    }

    void TearDown() override
    {
        server.reset();
        inst.reset();
        display.reset();
        reset_program_state();
    }

    void use_update_server(const QString& host) { write_site(*inst, {{"update_server", "http://" + host}}); }

    // The installation's settings (a fresh catalogue, English covers) with
    // the check on or off; on is also the value of a missing entry.
    static void check_update(bool on)
    {
        write_settings(
            "[REGISTRATION]\r\nLast_Update=" + program_clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
            "\r\n\r\n[SETTINGS]\r\nList_Frequency=0\r\nCheck_Update=" + (on ? "True" : "False") +
            "\r\n\r\n[Languages]\r\nEnglish=True\r\n");
    }

    // Runs the program with the script to its end; its test log.
    QStringList run(const QStringList& script)
    {
        QFile::remove(inst->log_path());
        inst->set_script(script);
        const int code = inst->run("jacketeer", {}, 60000);
        const QStringList log = inst->log_lines();
        EXPECT_EQ(code, 0) << log.join('\n').toStdString();
        return log;
    }

    static QStringList lines(const QStringList& log, const QString& prefix)
    {
        QStringList out;
        for (const QString& line : log)
            if (line.startsWith(prefix))
                out << line;
        return out;
    }

    qsizetype list_requests() const { return server->requests().filter("GET " + k_list_path).size(); }

    std::unique_ptr<XvfbDisplay> display;
    std::unique_ptr<Installation> inst;
    std::unique_ptr<LocalHttpServer> server;
};

TEST_F(VersionCheckEndToEnd, NewerProgramDeclinedLeavesReadyInTheStatusBar)
{
    const QString shot = fresh_artifact("library", "version_check_declined.png");
    const QStringList log = run({
        "message: No",
        "do: wait-log 20 status: " + get_text("21001"),
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    });
    const QString all = log.join('\n');
    EXPECT_EQ(lines(log, "prompt: "), QStringList{k_offer}) << all.toStdString();
    EXPECT_EQ(
        lines(log, "status: ").mid(lines(log, "status: ").indexOf("status: Comparing Tessaly Version Information")),
        (QStringList{"status: Comparing Tessaly Version Information", "status: " + get_text("21001")}))
        << all.toStdString();
    EXPECT_TRUE(lines(log, "start: freshen").filter("start: freshen\n").isEmpty());
    EXPECT_EQ(list_requests(), 1);
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(VersionCheckEndToEnd, YesStartsTheUpdaterAndTheProgramEnds)
{
    // Nothing after the answer: the program ends by itself.
    const QStringList log = run({"message: Yes"});
    const QString all = log.join('\n');
    EXPECT_EQ(lines(log, "prompt: "), QStringList{k_offer}) << all.toStdString();
    const qsizetype asked = log.indexOf(k_offer);
    const qsizetype started = log.indexOf("start: freshen");
    EXPECT_GT(started, asked) << all.toStdString();
    EXPECT_EQ(lines(log, "status: " + get_text("21001")), QStringList{}) << all.toStdString();
    EXPECT_EQ(lines(log, "exit: ").value(0), "exit: 0") << all.toStdString();
}

TEST_F(VersionCheckEndToEnd, NoListOrNoServerShowsItsTextThenReady)
{
    struct Case {
        const char* name;
        bool list_missing;
        bool server_dead;
        const char* first_status;
    };
    const Case cases[] = {
        {"a missing list (404)", true, false, "No Beta Version is currently Available"},
        {"a closed port", false, true, "Update Server Not Available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.list_missing)
            QFile::remove(server->root() + k_list_path);
        use_update_server(c.server_dead ? dead_host() : server->host());
        const QStringList log = run({
            "do: wait-log 20 status: " + get_text("21001"),
            "do: menu mnu_file_exit",
        });
        const QStringList statuses = lines(log, "status: ");
        const qsizetype first = statuses.indexOf("status: " + QString::fromLatin1(c.first_status));
        ASSERT_GE(first, 0) << log.join('\n').toStdString();
        EXPECT_EQ(statuses.mid(first),
                  (QStringList{"status: " + QString::fromLatin1(c.first_status),
                               "status: Comparing Tessaly Version Information", "status: " + get_text("21001")}));
        EXPECT_TRUE(lines(log, "prompt: ").isEmpty()) << log.join('\n').toStdString();
    }
}

TEST_F(VersionCheckEndToEnd, CheckSwitchedOffAsksNothing)
{
    check_update(false);
    const QStringList log = run({
        "do: wait-log 20 status: " + get_text("21001"),
        "do: menu mnu_file_exit",
    });
    EXPECT_EQ(lines(log, "version-check: "), QStringList{"version-check: off"}) << log.join('\n').toStdString();
    EXPECT_TRUE(lines(log, "prompt: ").isEmpty());
    EXPECT_EQ(list_requests(), 0);
}

}  // namespace
