// The catalogue through the real jacketeer and the real varevu against a
// local web server: the first start of a user whose store holds only what
// the installation wrote, a catalogue that arrives cut short, and a program
// killed while the new catalogue is on its way, and a multi-download that
// runs while it is. The catalogue the user had is never lost, a catalogue
// that does not read whole is never taken, and one that arrives is taken
// whatever ran beside it.

#include "app/app_version.h"
#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "platform/registry_store.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <csignal>

namespace {

const QString k_clist = "/content/jacketeersoft/clist.txt";

class CatalogueEndToEnd : public WebServerEndToEnd {
protected:
    QString list_path() const { return inst->program_dir() + "/cover_list.dat"; }

    static QByteArray stand_in_catalogue()
    {
        return read_bytes(QString(JK_SOURCE_DIR) + "/data/stand-in/content/jacketeersoft/clist.txt");
    }

    // The new catalogue held by the server while the user acts (the
    // script's steps after "test: the server holds the catalogue"): once
    // acted holds and while_held has looked, the server lets it go and the
    // program is told so; the run has ended when this returns.
    void hold_catalogue_while_the_user_acts(const std::function<bool()>& acted,
                                            const std::function<void()>& while_held = {})
    {
        hold_while_the_user_acts({.asked = [this] { return !server->requests().filter("clist").isEmpty(); },
                                  .held = "test: the server holds the catalogue",
                                  .acted = acted,
                                  .released = "test: the server lets the catalogue go",
                                  .while_held = while_held,
                                  .asked_ms = 60000,
                                  .end_ms = 120000});
    }

    // The script's steps that show the DVD titles of the catalogue in the
    // test log ("titles: ...").
    static QStringList report_dvd_titles()
    {
        return {"do: menu mnu_view_download", "do: choose cmb_type DVD", "do: choose cmb_letter Complete List",
                "do: report titles"};
    }
};

// What the installation of this version leaves for a user who has chosen
// the program's language: the machine's record of the program, and the
// user's key with the language and the mark of a user already set up. No
// request key: the program makes that one when it first needs it.
void write_installed_user_store()
{
    const QString& key = reg_keys::jacketeer;
    reg_create_key(HKEY_LOCAL_MACHINE, key);
    reg_set_value(HKEY_LOCAL_MACHINE, key, "installed", "1");
    reg_set_value(HKEY_LOCAL_MACHINE, key, "version", app_version::text());
    reg_create_key(HKEY_CURRENT_USER, key);
    reg_set_value(HKEY_CURRENT_USER, key, "user_language", "English");
    reg_set_value(HKEY_CURRENT_USER, key, "existing_user", "1");
}

TEST_F(CatalogueEndToEnd, FirstStartFromTheInstalledStoreFetchesTheCatalogue)
{
    write_installed_user_store();
    ASSERT_FALSE(registry::Store::global().key_exists(registry::current_user, reg_keys::varevu));
    QFile::remove(list_path());
    QFile::remove(inst->program_dir() + "/settings.dat");
    inst->set_environment("JACKETEER_NOW", "2026-12-14T09:30:00");
    const QByteArray catalogue = stand_in_catalogue();
    ASSERT_FALSE(catalogue.isEmpty());
    server->put(k_clist, catalogue);

    QStringList script = {"message: OK", "do: wait-log 60 status: " + text("21040")};
    script << report_dvd_titles() << "do: menu mnu_file_exit";
    const QStringList log = run(script, {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(lines(log, "prompt: "),
              QStringList{"prompt: No record of when cover list was last updated.  Update Necessary"})
        << all;
    EXPECT_EQ(server->requests().filter("clist"), QStringList{"GET " + k_clist});
    EXPECT_EQ(read_bytes(list_path()), catalogue);
    EXPECT_EQ(logged(log, text("21040")), 1) << all;
    EXPECT_EQ(logged_opening(log, opening(text("21039"))), 0) << all;
    EXPECT_EQ(lines(log, "registry: "), QStringList()) << all;
    EXPECT_EQ(saved_settings().Last_Update, "2026-12-14 09:30:00");
    const QStringList titles = lines(log, "titles: ");
    ASSERT_EQ(titles.size(), 1) << all;
    EXPECT_TRUE(titles[0].contains("Blue Summit")) << titles[0].toStdString();
}

// A first start has no cover list: the log says so once, whether the list
// then arrives, is not on the server or is declined, and never also calls
// the list that is not there one that could not be read.
TEST_F(CatalogueEndToEnd, FirstStartWithoutACoverListSaysSoOnce)
{
    const struct Case {
        const char* name;
        bool on_server;
        const char* answer;
        const char* status;
    } cases[] = {
        {"fetched", true, "OK", "21040"},
        {"not on the server", false, "OK", "21039"},
        {"declined", true, "Cancel", "21036"},
    };
    write_installed_user_store();
    const QByteArray catalogue = stand_in_catalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(list_path());
        QFile::remove(inst->program_dir() + "/settings.dat");
        server->put(k_clist, catalogue);
        server->clear_faults();
        if (!c.on_server)
            server->set_fault("missing", k_clist);
        const QStringList script = {QString("message: ") + c.answer, "do: menu mnu_view_download",
                                    "do: wait-log 60 status: " + opening(text(c.status)), "do: menu mnu_file_exit"};
        const QStringList log = run(script, {}, {.timeout_ms = 120000});
        const std::string all = log.join('\n').toStdString();

        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        EXPECT_EQ(logged(log, text("21036")), 1) << all;
        EXPECT_EQ(logged_opening(log, opening(text("21037"))), 0) << all;
    }
}

// A catalogue the server cut short after its first sections, sent whole
// with 200: it is no catalogue, and the one the user has stays, listed, with
// its date, so the next start still knows how old it is.
TEST_F(CatalogueEndToEnd, CatalogueCutShortIsNotTaken)
{
    const QByteArray old_list = read_bytes(list_path());
    ASSERT_FALSE(old_list.isEmpty());
    inst->write_update_settings("2026-12-01 10:00:00", 0);
    const QByteArray whole = stand_in_catalogue();
    // The CD sections and the DVD start marker with a title, no DVD end.
    const QByteArray cut = whole.left(whole.indexOf("[/DVD]"));
    ASSERT_TRUE(cut.contains("[DVD]"));
    server->put(k_clist, cut);

    QStringList script = {"do: menu mnu_file_update", "do: wait-log 60 status: " + opening(text("21039"))};
    script << report_dvd_titles() << "do: menu mnu_file_exit";
    const QStringList log = run(script, {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(server->requests().filter("clist"), QStringList{"GET " + k_clist});
    EXPECT_EQ(read_bytes(list_path()), old_list);
    EXPECT_EQ(logged_opening(log, opening(text("21039"))), 1) << all;
    EXPECT_EQ(logged(log, text("21040")), 0) << all;
    EXPECT_EQ(logged_opening(log, opening(text("21037"))), 0) << all;
    EXPECT_EQ(saved_settings().Last_Update, "2026-12-01 10:00:00");
    const QStringList titles = lines(log, "titles: ");
    ASSERT_EQ(titles.size(), 1) << all;
    EXPECT_TRUE(titles[0].contains("The Long Road")) << titles[0].toStdString();
    EXPECT_EQ(QDir(inst->program_dir()).entryList({"cover_list*"}, QDir::Files | QDir::Hidden),
              QStringList{"cover_list.dat"});
}

// Get Updated List against a server that answers with no cover list: the
// status line and the log say what the server answered and that the cover
// list the user had is kept, and it is, byte for byte.
TEST_F(CatalogueEndToEnd, AFailedUpdateSaysWhatTheServerAnsweredAndThatTheOldListIsKept)
{
    const QByteArray old_list = read_bytes(list_path());
    ASSERT_FALSE(old_list.isEmpty());
    const QString kept = " The cover list that was there is kept as it was.";
    constexpr qint64 k_small_cap = qint64{4} * 1024 * 1024;
    const struct Case {
        const char* name;
        const char* fault;  // the server's fault mode for the list; none
        qint64 cap;         // the site's cap on a cover list; 0: the default
        const char* cause;
    } cases[] = {
        {"not on the server", "missing", 0, "the server answered HTTP 404"},
        {"a server error", "error", 0, "the server answered HTTP 500"},
        {"cut short", "cut", 0, "the server's answer was cut short"},
        {"headers without end", "header-flood", 0, "the server's answer could not be read"},
        {"a sign-in page", "html", 0, "the server's answer is not a cover list"},
        {"too large", nullptr, k_small_cap, "the server's answer is larger than the 4 MB a cover list may be"},
    };
    // Larger than the smallest cap: the whole catalogue and filler lines.
    QByteArray large = stand_in_catalogue();
    while (large.size() <= k_small_cap)
        large += QByteArray(1023, 'x') + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clear_faults();
        server->put(k_clist, c.cap > 0 ? large : stand_in_catalogue());
        if (c.fault)
            server->set_fault(c.fault, k_clist);
        write_site(*inst, {{"main_web_host", server->host()},
                           {"second_web_host", dead_host()},
                           {"low_speed_time", "60"},
                           {"catalogue_max_bytes", c.cap > 0 ? QString::number(c.cap) : QString("67108864")}});
        const QStringList log = run(
            {"do: menu mnu_file_update", "do: wait-log 60 status: " + opening(text("21039")), "do: menu mnu_file_exit"},
            {}, {.timeout_ms = 120000});
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        const QString said = opening(text("21039")) + ": " + c.cause + "." + kept;
        EXPECT_EQ(lines(log, "status: " + opening(text("21039"))), QStringList{"status: " + said}) << all;
        EXPECT_EQ(logged(log, said), 1) << all;
        EXPECT_EQ(read_bytes(list_path()), old_list);
    }
}

// While the new catalogue is on its way the old one stays where it is: the
// program ended by File > Exit or killed outright, the next start lists the
// old titles and asks for no catalogue.
TEST_F(CatalogueEndToEnd, OldCatalogueOutlivesAnExitOrAKillDuringTheDownload)
{
    enum class End { exit, kill };
    for (const End end : {End::exit, End::kill}) {
        SCOPED_TRACE(end == End::exit ? "File > Exit" : "kill -9");
        const QByteArray old_list = read_bytes(list_path());
        ASSERT_FALSE(old_list.isEmpty());
        server->clear_faults();
        server->put(k_clist, stand_in_catalogue());
        server->set_fault("hold", k_clist);
        const int asked_before = static_cast<int>(server->requests().filter("clist").size());
        start({"do: menu mnu_file_update", "do: wait-log 60 test: the server holds the catalogue",
               "do: menu mnu_file_exit"});
        ASSERT_TRUE(wait_until([&] { return server->requests().filter("clist").size() > asked_before; }, 60000))
            << log_text();
        EXPECT_EQ(read_bytes(list_path()), old_list);
        if (end == End::exit) {
            tell_program("test: the server holds the catalogue");
            ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
        } else {
            program->kill();
            ASSERT_TRUE(program->waitForFinished(10000));
        }
        program.reset();
        // Nothing more arrives from a Varevu the ended program left behind.
        for (const pid_t pid : started_pids(inst->log_lines()))
            if (process_still_running(pid))
                ::kill(pid, SIGKILL);
        server->clear_faults();
        EXPECT_EQ(read_bytes(list_path()), old_list);

        QStringList script = report_dvd_titles();
        script << "do: menu mnu_file_exit";
        const QStringList log = run(script);
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(lines(log, "start: varevu jacketeer"), QStringList()) << all;
        EXPECT_EQ(logged(log, text("21036")), 0) << all;
        const QStringList titles = lines(log, "titles: ");
        ASSERT_EQ(titles.size(), 1) << all;
        EXPECT_TRUE(titles[0].contains("The Long Road")) << titles[0].toStdString();
    }
}

// A new user's first start while the first catalogue is on its way: a work
// mode switched in those first seconds clears the cover window, and the
// catalogue still arrives, is listed and recorded.
TEST_F(CatalogueEndToEnd, FirstCatalogueArrivesAfterAWorkModeSwitchedWhileItIsOnItsWay)
{
    write_installed_user_store();
    QFile::remove(list_path());
    QFile::remove(inst->program_dir() + "/settings.dat");
    inst->set_environment("JACKETEER_NOW", "2026-12-14T09:30:00");
    const QByteArray catalogue = stand_in_catalogue();
    server->put(k_clist, catalogue);
    server->set_fault("hold", k_clist);

    QStringList script = {"message: OK", "do: wait-log 60 test: the server holds the catalogue",
                          // Multi-Print on and off again: each lays the cover window out anew.
                          "do: menu mnu_view_multiprint", "do: menu mnu_view_multiprint", "do: report state",
                          "do: wait-log 60 test: the server lets the catalogue go",
                          "do: wait-log 60 status: " + text("21040")};
    script << report_dvd_titles() << "do: menu mnu_file_exit";
    start(script);
    ASSERT_NO_FATAL_FAILURE(hold_catalogue_while_the_user_acts([this] { return !lines("state: ").isEmpty(); }));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(server->requests().filter("clist"), QStringList{"GET " + k_clist});
    EXPECT_EQ(read_bytes(list_path()), catalogue);
    EXPECT_EQ(logged(log, text("21040")), 1) << all;
    EXPECT_EQ(saved_settings().Last_Update, "2026-12-14 09:30:00");
    const QStringList titles = lines(log, "titles: ");
    ASSERT_EQ(titles.size(), 1) << all;
    EXPECT_TRUE(titles[0].contains("Blue Summit")) << titles[0].toStdString();
}

// A multi-download started while the new catalogue is on its way: its first
// row's cover is on disk (an earlier download of this run fetched it) and
// counts at once, its second row waits for the catalogue's request to end.
// The catalogue's request stays in the slot until its answer, is taken
// (listed, recorded), and the second row is fetched after it.
TEST_F(CatalogueEndToEnd, MultiDownloadWithACoverOnDiskLeavesTheCatalogueOnItsWayItsAnswer)
{
    add_dvd_titles(*inst, {"Night_Train"});
    inst->write_update_settings("2026-12-01 10:00:00", 0);
    inst->set_environment("JACKETEER_NOW", "2026-12-14T09:30:00");
    const QByteArray long_road =
        titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 60, 110), QColor(200, 190, 220));
    const QByteArray night_train =
        titled_jpeg(QSize(1075, 725), "Night Train", QColor(110, 50, 40), QColor(230, 220, 200));
    server->put(k_dvd + "The_Long_Road_full.jpg", long_road);
    server->put(k_dvd + "Night_Train_full.jpg", night_train);
    const QByteArray catalogue = stand_in_catalogue();
    server->put(k_clist, catalogue);
    server->set_fault("hold", k_clist);
    const QString held = "status: The cover list is being downloaded: covers are fetched once it has arrived";
    const QString waiting_png = fresh_artifact("library", "multi_download_behind_catalogue.png");
    const QString png = fresh_artifact("library", "catalogue_taken_after_multi_download.png");
    const QString summary = "prompt: " + text("21124") + " 2 " + text("21059") + " 2 " + text("21060");

    QStringList script = download_steps("The Long Road");
    script << "do: wait-log 60 status: " + text("21076") << "do: menu mnu_file_update"
           << "do: wait-log 60 test: the server holds the catalogue"
           << "do: menu mnu_view_multidownload"
           << "do: click lst_covers The Long Road"
           << "do: press cmd_download"
           << "do: click lst_covers Night Train"
           << "do: press cmd_download"
           << "do: press cmd_print"
           // The confirmation of the job.
           << "message: OK"
           // The first row has counted; the second waits for the catalogue.
           << "do: wait-log 60 " + held << "do: grab-multi " + waiting_png
           << "do: wait-log 60 test: the server lets the catalogue go"
           << "do: wait-log 60 status: " + text("21040") << "do: wait-log 60 " + summary << "message: OK";
    script << report_dvd_titles() << "do: grab " + png << "do: menu mnu_file_exit";
    start(script);

    ASSERT_NO_FATAL_FAILURE(hold_catalogue_while_the_user_acts([&] { return !QImage(waiting_png).isNull(); },
                                                               [&] {
        // Nothing of the job went to the server while the catalogue was out.
        EXPECT_EQ(server->requests(), QStringList({"GET " + k_dvd + "The_Long_Road_full.jpg", "GET " + k_clist}));
    }));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    // The catalogue was asked for once, arrived, and was taken.
    EXPECT_EQ(server->requests(), QStringList({"GET " + k_dvd + "The_Long_Road_full.jpg", "GET " + k_clist,
                                               "GET " + k_dvd + "Night_Train_full.jpg"}));
    EXPECT_EQ(read_bytes(list_path()), catalogue);
    EXPECT_EQ(logged(log, text("21040")), 1) << all;
    EXPECT_EQ(logged_opening(log, opening(text("21039"))), 0) << all;
    EXPECT_EQ(saved_settings().Last_Update, "2026-12-14 09:30:00");
    const QStringList titles = lines(log, "titles: ");
    ASSERT_EQ(titles.size(), 1) << all;
    EXPECT_TRUE(titles[0].contains("Blue Summit")) << titles[0].toStdString();
    // The job finished both rows, the second after the catalogue.
    EXPECT_EQ(lines(log, "prompt: " + text("21124")), QStringList{summary}) << all;
    const int taken = index_of_prefix(log, "status: " + text("21040"));
    ASSERT_GE(taken, 0) << all;
    EXPECT_GT(index_of_prefix(log, summary, taken), taken) << all;
    EXPECT_EQ(read_bytes(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg"), long_road);
    EXPECT_EQ(read_bytes(inst->covers_dir() + "/DVD/Night_Train_full.jpg"), night_train);
    EXPECT_FALSE(QImage(png).isNull());
}

}  // namespace
