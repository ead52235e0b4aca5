// The real jacketeer program on a virtual X display with the real varevu
// against a local FTP server: the roaming copy of the wanted list as a user
// keeps it. Roaming List ticked, two rows typed in, File > Save sends the
// list, and the window is closed at once, while the copy is still on its
// way; a later start fetches the copy back with File > Open. The wanted
// window with the fetched list is kept in the build folder's
// artifacts/library.

#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <memory>

namespace {

const QString k_e2e_roamer = "roamer";
const QString k_e2e_roamer_password = "roam-e2e-456";

class NeededRoamingEndToEnd : public ProgramEndToEnd {
protected:
    NeededRoamingEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        user_language = QStringLiteral("English");
        server = std::make_unique<LocalFtpServer>(inst->root() + "/ftp",
                                                  QList<FtpAccount>{{k_e2e_roamer, k_e2e_roamer_password, "roamer"}});
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        // The user's own FTP account; Roaming List is not ticked yet.
        const SettingsRecord saved = settings;
        load_settings();
        settings.FTP_Host = server->host();
        settings.FTP_Username = k_e2e_roamer;
        settings.FTP_Password = k_e2e_roamer_password;
        settings.FTP_Path = QString();
        settings.FTP_Prefix = QString();
        settings.Roaming_User = false;
        settings.Logging_Level = 3;
        save_settings();
        settings = saved;
    }

    void TearDown() override
    {
        server.reset();
        ProgramEndToEnd::TearDown();
    }

    QString remote_copy() const { return server->home("roamer") + "/roaming.zcn"; }
    QString local_copy() const { return inst->program_dir() + "/roaming.zcn"; }

    std::unique_ptr<LocalFtpServer> server;
};

TEST_F(NeededRoamingEndToEnd, SaveSendsTheListEvenWhenTheWindowClosesAndOpenFetchesItBack)
{
    const QStringList sent = run(
        {
            // The start-up's note on the cover languages.
            "message: OK",
            "do: menu mnu_tool_cneeded",
            "do: needed menu mnu_roam",
            "do: needed type txt_id 12",
            "do: needed type txt_needed Alien",
            "do: press cmd_add",
            "do: needed type txt_needed Brazil",
            "do: press cmd_add",
            "do: needed menu mnu_save",
            // Closed while the copy travels: the list changed since it was
            // opened, so the window asks; not saved again.
            "do: needed menu mnu_exit",
            "message: No",
            "do: wait-log 30 roaming: ",
            "do: menu mnu_file_exit",
        },
        {}, {.timeout_ms = 90000});
    const QString all = sent.join('\n');
    EXPECT_EQ(index_of_prefix(sent, "wait-timeout:"), -1) << all.toStdString();
    EXPECT_EQ(read_bytes(remote_copy()), "12,Alien,False\r\n13,Brazil,False\r\n");
    // The window had closed before the result was read.
    const int closed = index_of_prefix(sent, "prompt: The Covers Needed list has changed.");
    const int result = index_of_prefix(sent, "roaming: ");
    EXPECT_EQ(lines_with_prefix(sent, "roaming: "), QStringList{"roaming: sent"});
    EXPECT_EQ(sent.filter(QRegularExpression("^log: \\d+ Successfully Uploaded List to Server$")).size(), 1)
        << all.toStdString();
    ASSERT_GE(closed, 0) << all.toStdString();
    EXPECT_LT(closed, result) << all.toStdString();
    // The list's send is no cover upload: not logged, shown or counted as
    // one, and its request is gone.
    EXPECT_FALSE(all.contains("to FTP Server")) << all.toStdString();
    EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, reg_keys::varevu, "covers_needed"), QVariant());
    EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, reg_keys::varevu, "file_type"), QVariant());
    load_settings();
    EXPECT_TRUE(settings.Roaming_User);
    EXPECT_EQ(total_stats.Uploads, 0);
    EXPECT_EQ(pending_stats.Uploads, 0);

    // Another machine: no local copy; the list comes from the server.
    ASSERT_TRUE(QFile::remove(local_copy()));
    const QString png = fresh_artifact("library", "wanted_window_roaming_fetched.png");
    const QStringList fetched = run(
        {
            "message: OK",
            "do: menu mnu_tool_cneeded",
            "do: needed menu mnu_open",
            "do: wait-log 30 roaming: ",
            "do: needed report",
            "do: needed grab " + png,
            "do: needed menu mnu_exit",
            "do: menu mnu_file_exit",
        },
        {}, {.timeout_ms = 90000});
    const QString all_fetched = fetched.join('\n');
    EXPECT_EQ(index_of_prefix(fetched, "wait-timeout:"), -1) << all_fetched.toStdString();
    EXPECT_EQ(lines_with_prefix(fetched, "roaming: "), QStringList{"roaming: fetched"});
    const QStringList reports = lines_with_prefix(fetched, "needed: ");
    ASSERT_EQ(reports.size(), 1) << all_fetched.toStdString();
    EXPECT_TRUE(reports[0].startsWith("needed: 12/Alien/False | 13/Brazil/False ; status=Retrieved Successfully ; "))
        << reports[0].toStdString();
    EXPECT_EQ(read_bytes(local_copy()), "12,Alien,False\r\n13,Brazil,False\r\n");
    EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, reg_keys::varevu, "covers_needed"), QVariant());
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 300);
}

// The list on the server holds a line the reader stops at: the fetch brings
// in only the covers before it. The warning names the list on the server,
// and no Save replaces that list with the shorter one until the user says
// so; declined, nothing is sent and both copies stay as they were.
TEST_F(NeededRoamingEndToEnd, ListFetchedOnlyInPartStaysOnTheServerUntilTheUserConfirmsItsReplacement)
{
    const QByteArray server_list = "1,Alien,False\r\n2,Brazil,True\r\nA1,Unreadable,False\r\n3,Casablanca,False\r\n";
    ASSERT_TRUE(QDir().mkpath(server->home("roamer")));
    write_bytes(remote_copy(), server_list);
    const QString server_copy = "ftp://" + server->host() + "/roaming.zcn";
    // The fetch. The first run answers the start-up's note on the cover
    // languages and ticks Roaming List, which the settings keep.
    const auto opening = [](bool first_run) {
        return (first_run ? QStringList{"message: OK", "do: menu mnu_tool_cneeded", "do: needed menu mnu_roam"}
                          : QStringList{"do: menu mnu_tool_cneeded"}) +
               QStringList{
                   "do: needed menu mnu_open",
                   "do: wait-log 30 roaming: ",
                   // The warning that only part of the list came in.
                   "message: OK",
                   "do: needed type txt_id 4",
                   "do: needed type txt_needed Dune",
                   "do: press cmd_add",
               };
    };

    // Declined: no send.
    const QStringList declined = run(opening(true) +
                                         QStringList{
                                             "do: needed menu mnu_save",
                                             "message: No",
                                             "do: wait-log 30 roaming: ",
                                             "do: needed report",
                                             // Closed without saving the typed row.
                                             "do: needed menu mnu_exit",
                                             "message: No",
                                             "do: menu mnu_file_exit",
                                         },
                                     {}, {.timeout_ms = 90000});
    const QString all = declined.join('\n');
    EXPECT_EQ(index_of_prefix(declined, "wait-timeout:"), -1) << all.toStdString();
    EXPECT_EQ(lines_with_prefix(declined, "roaming: "), QStringList({"roaming: fetched", "roaming: kept"}))
        << all.toStdString();
    const QStringList prompts = lines_with_prefix(declined, "prompt: ");
    ASSERT_GE(prompts.size(), 3) << all.toStdString();
    // The warning names the list on the server, not only the local file.
    EXPECT_TRUE(prompts[1].startsWith("prompt: Covers read from the list on the server (\"" + server_copy + "\""))
        << prompts[1].toStdString();
    EXPECT_TRUE(prompts[1].contains(": 2. ")) << prompts[1].toStdString();
    EXPECT_TRUE(
        prompts[2].startsWith("prompt: The list on the server (\"" + server_copy + "\") could be read only in part"))
        << prompts[2].toStdString();
    const QStringList reports = lines_with_prefix(declined, "needed: ");
    ASSERT_EQ(reports.size(), 1) << all.toStdString();
    EXPECT_TRUE(reports[0].startsWith("needed: 1/Alien/False | 2/Brazil/True | 4/Dune/False ; status=List not sent: "))
        << reports[0].toStdString();
    EXPECT_EQ(read_bytes(remote_copy()), server_list);
    EXPECT_EQ(read_bytes(local_copy()), server_list);
    EXPECT_FALSE(server->commands().join('\n').contains("STOR")) << server->commands().join('\n').toStdString();

    // Confirmed: the shorter list replaces the one on the server.
    const QStringList confirmed = run(opening(false) +
                                          QStringList{
                                              "do: needed menu mnu_save",
                                              "message: Yes",
                                              "do: wait-log 30 roaming: ",
                                              "do: needed report",
                                              "do: needed menu mnu_exit",
                                              "do: menu mnu_file_exit",
                                          },
                                      {}, {.timeout_ms = 90000});
    const QString all_confirmed = confirmed.join('\n');
    EXPECT_EQ(index_of_prefix(confirmed, "wait-timeout:"), -1) << all_confirmed.toStdString();
    EXPECT_EQ(lines_with_prefix(confirmed, "roaming: "), QStringList({"roaming: fetched", "roaming: sent"}))
        << all_confirmed.toStdString();
    EXPECT_EQ(lines_with_prefix(confirmed, "prompt: The list on the server (").size(), 1)
        << all_confirmed.toStdString();
    EXPECT_EQ(read_bytes(remote_copy()), "1,Alien,False\r\n2,Brazil,True\r\n4,Dune,False\r\n");
}

}  // namespace
