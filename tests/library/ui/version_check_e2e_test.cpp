// The real jacketeer program on a virtual X display (Xvfb; the offscreen
// platform when Xvfb is missing) checking the server's version list at its
// start: a newer Jacketeer offered and declined or taken (the updater
// starts and the program ends), a missing list and a dead server, and the
// check switched off. The main window after the check is kept in the build
// folder's artifacts/library.

#include "app/language.h"
#include "library/ui/version_list.h"
#include "platform/program_clock.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"

#include <QFile>
#include <QImage>

#include <memory>

namespace {

const QString k_offer =
    QStringLiteral("prompt: There is a new version of \"Jacketeer\" available!\\n\\n   Your Version:  4.0.0\\n"
                   "Latest Version:  4.0.1\\n\\nWould you like to run Freshen now?");

class VersionCheckEndToEnd : public ProgramEndToEnd {
protected:
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        server = std::make_unique<LocalHttpServer>(inst->root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        user_language = QStringLiteral("English");
        write_bytes(server->root() + k_version_list_path,
                    "[APP]jacketeer[/APP][TITLE]Jacketeer[/TITLE][VER]4.0.1[/VER][EXT]program[/EXT]\r\n"
                    "[APP]varevu[/APP][TITLE]Varevu[/TITLE][VER]2.3.1[/VER][EXT]program[/EXT]\r\n");
        use_update_server(server->host());
        check_update(true);
    }

    void TearDown() override
    {
        server.reset();
        ProgramEndToEnd::TearDown();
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

    qsizetype list_requests() const { return server->requests().filter("GET " + k_version_list_path).size(); }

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
    const std::string all = log_text();
    EXPECT_EQ(lines(log, "prompt: "), QStringList{k_offer}) << all;
    EXPECT_EQ(
        lines(log, "status: ").mid(lines(log, "status: ").indexOf("status: Comparing Tessaly Version Information")),
        (QStringList{"status: Comparing Tessaly Version Information", "status: " + get_text("21001")}))
        << all;
    // Nothing started Freshen after the offer (the installation check's own
    // start of it comes before); the ready status shows the answer was taken.
    const qsizetype asked = log.indexOf(k_offer);
    ASSERT_GE(asked, 0) << all;
    EXPECT_EQ(lines(log.mid(asked), "start: freshen"), QStringList{}) << all;
    EXPECT_EQ(list_requests(), 1);
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(VersionCheckEndToEnd, YesStartsTheUpdaterAndTheProgramEnds)
{
    // Nothing after the answer: the program ends by itself.
    const QStringList log = run({"message: Yes"});
    const std::string all = log_text();
    EXPECT_EQ(lines(log, "prompt: "), QStringList{k_offer}) << all;
    const qsizetype asked = log.indexOf(k_offer);
    const qsizetype started = log.indexOf("start: freshen");
    EXPECT_GT(started, asked) << all;
    EXPECT_EQ(lines(log, "status: " + get_text("21001")), QStringList{}) << all;
    EXPECT_EQ(lines(log, "exit: ").value(0), "exit: 0") << all;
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
            QFile::remove(server->root() + k_version_list_path);
        use_update_server(c.server_dead ? dead_host() : server->host());
        const QStringList log = run({
            "do: wait-log 20 status: " + get_text("21001"),
            "do: menu mnu_file_exit",
        });
        const QStringList statuses = lines(log, "status: ");
        const qsizetype first = statuses.indexOf("status: " + QString::fromLatin1(c.first_status));
        ASSERT_GE(first, 0) << log_text();
        EXPECT_EQ(statuses.mid(first),
                  (QStringList{"status: " + QString::fromLatin1(c.first_status),
                               "status: Comparing Tessaly Version Information", "status: " + get_text("21001")}));
        EXPECT_TRUE(lines(log, "prompt: ").isEmpty()) << log_text();
    }
}

TEST_F(VersionCheckEndToEnd, CheckSwitchedOffAsksNothing)
{
    check_update(false);
    const QStringList log = run({
        "do: wait-log 20 status: " + get_text("21001"),
        "do: menu mnu_file_exit",
    });
    EXPECT_EQ(lines(log, "version-check: "), QStringList{"version-check: off"}) << log_text();
    EXPECT_TRUE(lines(log, "prompt: ").isEmpty());
    EXPECT_EQ(list_requests(), 0);
}

}  // namespace
