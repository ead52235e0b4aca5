// The roaming copy of the wanted list: File > Save and File > Open of the
// wanted-covers window with Roaming List ticked, sent and fetched by the
// real varevu to and from the user's own account on a local FTP server.

#include "library/ui/needed_window_rows.h"
#include "app/settings.h"
#include "library/transfer.h"
#include "library/ui/downloads.h"
#include "library/ui/frm_needed.h"
#include "library/ui/library_ui_fixture.h"
#include "library/ui/uploads.h"
#include "platform/launcher.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/provider_hooks.h"
#include "support/recording_launcher.h"
#include "support/site_files.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <csignal>
#include <memory>

namespace {

// The three values below are shared by the server's account, the settings and the expected file
// name, so a change here moves all of them together.
const QString k_roaming_user = "roamer";
const QString k_roaming_password = "roam-secret-789";
const QString k_prefix = "jd_";

// Each test runs the real varevu against a server of its own. SetUp starts the server and points
// the settings at it; a test then triggers a menu item, waits until transfer() stops polling, and
// compares the window, the log, the request values and the files at both ends. The tracking
// launcher counts the programs started, which is how a test shows that nothing was sent.
class NeededRoaming : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        // The variable is in place before test_mode is reset, and TearDown likewise restores it
        // before its own reset, so neither reset runs with the other's environment.
        env.set("JACKETEER_TEST_LOG", root.root() + "/test.log");
        test_mode::reset();
        server = std::make_unique<LocalFtpServer>(root.root() + "/ftp",
                                                  QList<FtpAccount>{{k_roaming_user, k_roaming_password, "roamer"}});
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        // Neither web host answers, so a cover download in these tests can only fail; the test
        // with a download before the exchange counts on that.
        write_site(root, {{"main_web_host", dead_host()}, {"second_web_host", dead_host()}});
        // This needs the running server, because the host written to the settings comes from it.
        use_account(k_roaming_password);
        settings.Roaming_User = true;
        set_launcher(&tracking);
    }

    void TearDown() override
    {
        // A test that stopped at a failed assertion may leave a varevu running; it is ended before
        // the base fixture takes down what it set up.
        tracking.kill_still_running();
        LibraryUiFixture::TearDown();
        env.restore();
        test_mode::reset();
    }

    // The account in the settings the program holds and in the file
    // varevu reads.
    void use_account(const QString& password)
    {
        // Both places must agree, so a test that changes the password calls this again rather than
        // setting one field. The path is left empty, which puts the list straight into the
        // account's home folder.
        settings.FTP_Host = server->host();
        settings.FTP_Username = k_roaming_user;
        settings.FTP_Password = password;
        settings.FTP_Path = QString();
        settings.FTP_Prefix = k_prefix;
        write_settings("[SETTINGS]\r\nMode=DVD Full Cover\r\n\r\n[FTP_INFORMATION]\r\nFTP_Host=" + server->host() +
                       "\r\nFTP_Username=" + k_roaming_user + "\r\nFTP_Password=" + password +
                       "\r\nFTP_Path=\r\nFTP_Prefix=" + k_prefix + "\r\nRoaming_User=True\r\n");
    }

    frm_needed& open_window()
    {
        menu("mnu_tool_cneeded")->trigger();
        return frm_needed::form();
    }

    static void add(frm_needed& w, const QString& id, const QString& title) { add_needed_row(w, id, title); }

    static QStringList titles(const frm_needed& w) { return needed_column(w, 1); }

    // The prefix goes in front of the file name, so the list is expected as jd_roaming.zcn in the
    // roamer's home folder.
    QString remote_copy() const { return server->home("roamer") + "/" + k_prefix + "roaming.zcn"; }

    // The exchange must already be polling when trigger() returns; otherwise the wait would end at
    // once and prove nothing. A failed ASSERT leaves only this helper, and the test goes on to its
    // own checks.
    void save_and_wait(frm_needed& w)
    {
        w.item("mnu_save")->trigger();
        ASSERT_TRUE(transfer().polling());
        ASSERT_TRUE(run_until([] { return !transfer().polling(); }, 20000));
    }

    void open_and_wait(frm_needed& w)
    {
        w.item("mnu_open")->trigger();
        ASSERT_TRUE(transfer().polling());
        ASSERT_TRUE(run_until([] { return !transfer().polling(); }, 20000));
    }

    // Every line the program logged, in its window and in the test log.
    QString all_logs() const { return log_rows().join("\n") + "\n" + read_text(root.root() + "/test.log"); }

    // Members are destroyed in reverse order and after TearDown, so the server is still there
    // while leftover programs are being ended.
    EnvGuard env;
    TrackingLauncher tracking;
    std::unique_ptr<LocalFtpServer> server;
};

TEST_F(NeededRoaming, SaveSendsTheListAndOpenFetchesItBack)
{
    frm_needed& w = open_window();
    add(w, "12", "Alien");
    add(w, "", "Brazil, the Director's Cut");
    ASSERT_TRUE(w.modified());
    // A result left from before must not end the send at once.
    set_value("upload_success", "False");
    save_and_wait(w);
    EXPECT_EQ(w.status_text(), "Uploaded Successfully");
    // The row added without an id is written with id 1, although the row before it has 12. The
    // title with a comma is put in quotes, so the comma does not split it into two fields.
    const QByteArray list = "12,Alien,False\r\n1,\"Brazil, the Director's Cut\",False\r\n";
    EXPECT_EQ(read_bytes(remote_copy()), list);
    EXPECT_EQ(read_bytes(roaming_list_path()), list);
    EXPECT_FALSE(w.modified());
    EXPECT_TRUE(log_rows().contains(text("22721")));
    EXPECT_TRUE(log_rows().contains("Successfully Uploaded List to Server"));
    // The request value must be gone once the result is in.
    EXPECT_EQ(value("covers_needed"), std::nullopt);
    EXPECT_EQ(tracking.started.size(), 1);

    // With the window emptied and the local copy deleted, the titles checked below can only have
    // come from the server.
    w.item("mnu_reset")->trigger();
    QFile::remove(roaming_list_path());
    // The same trap for the fetch: an old failure in its own result value must not be taken for
    // the new answer.
    set_value("get_success", "False");
    open_and_wait(w);
    EXPECT_EQ(w.status_text(), "Retrieved Successfully");
    EXPECT_EQ(titles(w), (QStringList{"Alien", "Brazil, the Director's Cut"}));
    EXPECT_TRUE(log_rows().contains(text("22719")));
    EXPECT_TRUE(log_rows().contains("Successfully Retrieved Covers Needed List"));
    // The roaming commands leave the current file as it was.
    EXPECT_TRUE(w.file_name().isEmpty());
    EXPECT_EQ(tracking.started.size(), 2);
    EXPECT_FALSE(all_logs().contains(k_roaming_password));
}

TEST_F(NeededRoaming, AWrongPasswordFailsBothWays)
{
    frm_needed& w = open_window();
    add(w, "1", "Alien");
    // The account changes after the window is open, so the save has to use the settings as they
    // are at that moment.
    use_account("not-the-password");
    save_and_wait(w);
    EXPECT_EQ(w.status_text(), "Upload Failed");
    EXPECT_TRUE(log_rows().contains("Failed to Upload List to Server"));
    EXPECT_FALSE(QFile::exists(remote_copy()));
    // Nothing reached the server, so the list still counts as unsaved.
    EXPECT_TRUE(w.modified());

    open_and_wait(w);
    EXPECT_EQ(w.status_text(), "Download Failed");
    EXPECT_TRUE(log_rows().contains("Failed to Retrieve Covers Needed List"));
    // A failed fetch must leave the typed row in place rather than empty the list first.
    EXPECT_EQ(titles(w), QStringList{"Alien"});
    EXPECT_FALSE(all_logs().contains("not-the-password"));
}

TEST_F(NeededRoaming, OpenWithoutAnAccountAsksAndStartsNothing)
{
    struct Case {
        const char* host;
        const char* user;
        const char* password;
    };
    // Each case leaves out one of the three values, so a check that skips any of them is caught.
    const Case cases[] = {{"h", "u", ""}, {"h", "", "p"}, {"", "u", "p"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + "/" + c.user + "/" + c.password);
        settings.FTP_Host = c.host;
        settings.FTP_Username = c.user;
        settings.FTP_Password = c.password;
        frm_needed& w = open_window();
        // The options dialog, as the preferences would show it.
        ScopedHooks<PreferencesHooks> preferences;
        int options_shown = 0;
        preferences->on_show_options = [&options_shown](QWidget*) { ++options_shown; };
        for (const PromptAnswer answer : {PromptAnswer::no, PromptAnswer::yes}) {
            // The counter runs on through both answers, so each round compares with its own
            // starting value: No adds 0 and Yes adds 1.
            const int shown = options_shown;
            prompts.clear_texts();
            prompts.queue_answer(answer);
            w.item("mnu_open")->trigger();
            EXPECT_EQ(prompts.texts(), QStringList{"FTP server path is not setup.  Setup now?"});
            EXPECT_EQ(options_shown, shown + (answer == PromptAnswer::yes ? 1 : 0));
        }
        EXPECT_TRUE(tracking.started.isEmpty());
        EXPECT_FALSE(transfer().polling());
        EXPECT_EQ(value("covers_needed"), std::nullopt);
    }
}

TEST_F(NeededRoaming, SaveOfAnEmptyListStartsNothingAndSaysSo)
{
    // An older local copy is planted to show that saving an empty list does not overwrite it.
    write_bytes(roaming_list_path(), "7,Old,False\r\n");
    frm_needed& w = open_window();
    w.item("mnu_save")->trigger();
    EXPECT_TRUE(tracking.started.isEmpty());
    EXPECT_FALSE(transfer().polling());
    EXPECT_EQ(w.status_text(), "No Data to Save");
    EXPECT_EQ(value("covers_needed"), std::nullopt);
    EXPECT_EQ(read_bytes(roaming_list_path()), "7,Old,False\r\n");
}

// A cover download before (no web host answers: it fails) leaves its request
// mark behind in Varevu's key; the list's send and fetch after it carry marks
// of their own, and each answer is taken as the exchange's.
TEST_F(NeededRoaming, ExchangeAfterACoverDownloadIsAnsweredAsItsOwn)
{
    settings.Mode = QStringLiteral("DVD Full Cover");
    settings.Download_Mode = QStringLiteral("DVD");
    list_titles({"Abbey Road"});
    select_title("Abbey Road");
    press_download();
    ASSERT_TRUE(transfer().polling());
    // The download has to be over before the list is saved, so that what remains of it is its mark
    // and not a running transfer.
    ASSERT_TRUE(run_until([] { return !transfer().polling(); }, 20000));
    ASSERT_TRUE(log_rows().contains(titled(text("21079"), "Abbey Road") + ": the server could not be reached"))
        << log_rows().join("\n").toStdString();
    const std::optional<QString> download_mark = value("request_mark");
    ASSERT_TRUE(download_mark.has_value());

    frm_needed& w = open_window();
    add(w, "7", "Alien");
    save_and_wait(w);
    EXPECT_EQ(w.status_text(), "Uploaded Successfully");
    EXPECT_EQ(read_bytes(remote_copy()), "7,Alien,False\r\n");
    EXPECT_FALSE(w.modified());
    // A different value shows that the exchange wrote its own mark instead of reusing the one left
    // by the download.
    EXPECT_NE(value("request_mark"), download_mark);

    w.item("mnu_reset")->trigger();
    open_and_wait(w);
    EXPECT_EQ(w.status_text(), "Retrieved Successfully");
    EXPECT_EQ(titles(w), QStringList{"Alien"});
    EXPECT_FALSE(log_rows().contains("An answer for another request was ignored"));
}

// The window closed, or Compare run, while the roaming exchange is under
// way: both clear the cover and job state, but the exchange's result is
// still read as the list's: no cover upload counted or reported, the
// request values gone once the result is in.
TEST_F(NeededRoaming, ClosingOrComparingWhileTheListTravelsKeepsItsRequest)
{
    enum class Step { close, compare };
    struct Case {
        const char* name;
        bool send;  // else fetch
        Step step;
        const char* log;
    };
    const Case cases[] = {
        {"send, close", true, Step::close, "Successfully Uploaded List to Server"},
        {"send, compare", true, Step::compare, "Successfully Uploaded List to Server"},
        {"fetch, close", false, Step::close, "Successfully Retrieved Covers Needed List"},
        {"fetch, compare", false, Step::compare, "Successfully Retrieved Covers Needed List"},
    };
    QStringList counted;
    (*cover_library)->on_count_stat_event = [&counted](const QString& key) { counted << key; };
    const QString local = root.root() + "/wanted.zcn";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server starts with a row that the window does not hold: a fetch has something to
        // bring, and a send must replace it with the Alien row.
        write_bytes(remote_copy(), "5,Zardoz,False\r\n");
        write_bytes(local, "5,Zardoz,False\r\n");
        frm_needed& w = open_window();
        add(w, "1", "Alien");
        w.set_file_name(local);
        w.chk_method()->setChecked(false);
        host->status_texts.clear();
        counted.clear();
        // Log rows pile up over the cases, and both sends look for the same text. Counting first
        // keeps the row of an earlier case from passing for this one: with 1 row before, 2 are
        // expected after.
        const int logged = static_cast<int>(log_rows().filter(c.log).size());
        w.item(c.send ? "mnu_save" : "mnu_open")->trigger();
        ASSERT_EQ(transfer().running(), c.send ? TransferKind::roaming_send : TransferKind::roaming_fetch);
        ASSERT_TRUE(transfer().polling());
        if (c.step == Step::close) {
            // The answer is queued before the trigger because the added row makes the window ask
            // while it is closing.
            prompts.queue_answer(PromptAnswer::no);  // the close question: no save
            w.item("mnu_exit")->trigger();
            ASSERT_FALSE(w.loaded());
        } else {
            w.cmd_compare()->click();
        }
        // Not read yet: the poll waits for Varevu.
        EXPECT_EQ(log_rows().filter(c.log).size(), logged);
        EXPECT_TRUE(transfer().polling());
        ASSERT_TRUE(run_until([] { return !transfer().polling(); }, 20000));
        if (c.send)
            EXPECT_EQ(read_bytes(remote_copy()), "1,Alien,False\r\n");
        else
            EXPECT_EQ(value("get_success"), std::nullopt);
        EXPECT_EQ(log_rows().filter(c.log).size(), logged + 1) << log_rows().join("\n").toStdString();
        // A counted key here would mean that the list's result had been handled as a cover upload.
        EXPECT_TRUE(counted.isEmpty()) << counted.join(" ").toStdString();
        EXPECT_FALSE(host->status_texts.contains("Uploaded Successfully to FTP Server"));
        EXPECT_FALSE(log_rows().join("\n").contains("to FTP Server"));
        EXPECT_EQ(value("covers_needed"), std::nullopt);
        EXPECT_EQ(value("file_type"), std::nullopt);
        EXPECT_EQ(value("upload_success"), std::nullopt);
        // After Compare the window is still open. Clearing the modified mark lets it close without
        // a question, for which no answer is queued, and the next case opens it anew.
        if (w.loaded()) {
            w.set_modified(false);
            w.item("mnu_exit")->trigger();
        }
    }
}

}  // namespace
