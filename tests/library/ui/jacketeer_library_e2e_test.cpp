// The real jacketeer program with the real varevu against a local web
// server: a cover downloaded from the side pane, the catalogue fetched with
// File > Get Updated List (and kept when no server answers), the start-up's
// question about an old catalogue, and the downloads that cannot be made.

#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/request_values.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/local_servers.h"
#include "support/program_state.h"
#include "support/site_files.h"
#include "support/pdf_tools.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <memory>

namespace {

const QString k_cover_path = "/content/jacketeersoft/dvd/The_Long_Road_full.jpg";
const QString k_list_path = "/content/jacketeersoft/clist.txt";
// new_covers.txt after the fixture catalogue: each media type's heading and
// its new titles.
const QByteArray k_new_covers = "[CD]\r\nZebra Days\r\n[DVD]\r\n[PSX]\r\nBravo Team 2\r\n[PSX2]\r\n[VCD]\r\n[XBOX]\r\n";

// A made-up cover: a vertical gradient with its title in white.
class JacketeerLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        inst = std::make_unique<Installation>();
        server = std::make_unique<LocalHttpServer>(inst->root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        // The language texts the program logs.
        user_language = QStringLiteral("English");
    }

    void TearDown() override
    {
        server.reset();
        inst.reset();
        reset_program_state();
    }

    // The web hosts: the local server first (or a dead one), the second dead.
    void use_server(bool up)
    {
        // A slow answer is waited for, not taken for a dead host.
        write_site(*inst, {{"main_web_host", up ? server->host() : dead_host()},
                           {"second_web_host", dead_host()},
                           {"low_speed_time", "60"}});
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

    // The settings the program saved at its exit.
    SettingsRecord saved_settings()
    {
        const SettingsRecord before = settings;
        load_settings();
        const SettingsRecord out = settings;
        settings = before;
        return out;
    }

    static QString text(const char* key) { return get_text(QString::fromLatin1(key)); }

    // Log lines ("log: N TEXT") whose text is exactly text.
    static int logged(const QStringList& log, const QString& text)
    {
        int n = 0;
        for (const QString& line : log)
            if (line.startsWith("log: ") && line.section(' ', 2) == text)
                ++n;
        return n;
    }

    std::unique_ptr<Installation> inst;
    std::unique_ptr<LocalHttpServer> server;
};

TEST_F(JacketeerLibrary, DownloadButtonFetchesTheChosenDvdCoverThroughVarevu)
{
    const QByteArray cover = titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 40, 70), QColor(200, 190, 220));
    server->put(k_cover_path, cover);
    use_server(true);
    const QString png = fresh_artifact("library", "download_dvd.png");
    const QStringList log =
        run(download_steps("The Long Road") +
            QStringList{"do: wait-log 20 status: " + text("21076"), "do: grab " + png, "do: menu mnu_file_exit"});

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << log.join('\n').toStdString();
    EXPECT_GE(index_of_prefix(log, "start: varevu jacketeer"), 0);
    EXPECT_EQ(server->requests(), QStringList{"GET " + k_cover_path});
    EXPECT_EQ(read_bytes(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg"), cover);
    EXPECT_EQ(logged(log, text("21119") + " The_Long_Road"), 1);
    EXPECT_EQ(logged(log, text("21079") + " \"The Long Road\""), 0);
    // Loaded into the cover window, logged with its path and recorded.
    const QString local = inst->covers_dir() + "/DVD/The_Long_Road_full.jpg";
    EXPECT_EQ(logged(log, text("21074") + " \"" + QDir::cleanPath(local) + "\""), 1) << log.join('\n').toStdString();
    EXPECT_EQ(read_bytes(inst->program_dir() + "/download.hst"), (QDir::cleanPath(local) + "\"").toUtf8());
    EXPECT_EQ(logged(log, text("21076") + " \"The Long Road\""), 1);
    EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(JacketeerLibrary, GetUpdatedListReplacesTheCatalogueOrKeepsTheOldOne)
{
    const QString list_file = inst->program_dir() + "/cover_list.dat";
    const QByteArray old_list = read_bytes(list_file);
    ASSERT_FALSE(old_list.isEmpty());
    // The server's catalogue: the same titles, and a line after the last
    // section.
    const QByteArray new_list = old_list + "\r\n";
    struct Case {
        const char* name;
        bool server_up;
        bool stale_false;  // an answer "False" left from an earlier request
        bool retrieved;
    } cases[] = {
        {"server answers", true, false, true},
        {"an old False does not end the request", true, true, true},
        {"no host answers", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(list_file, old_list);
        inst->write_update_settings("2026-12-01 10:00:00", 0);
        inst->set_environment("JACKETEER_NOW", "2026-12-14T00:01:00");
        server->put(k_list_path, new_list);
        server->clear_faults();
        server->clear_requests();
        if (c.stale_false) {
            // Varevu answers after the poll's first look.
            server->set_fault("slow 2");
            reg_create_key(HKEY_CURRENT_USER, reg_keys::varevu);
            varevu::write_request_value("http_success", "False");
        }
        use_server(c.server_up);
        const QString png =
            fresh_artifact("library", QString("catalogue_update_%1.png").arg(c.retrieved ? "done" : "failed"));
        const QStringList log = run({
            "do: menu mnu_view_download",
            "do: choose cmb_type DVD",
            "do: choose cmb_letter Complete List",
            "do: menu mnu_file_update",
            "do: wait-log 30 status: " + opening(text(c.retrieved ? "21040" : "21039")),
            "do: report preview",
            "do: grab " + png,
            "do: menu mnu_file_exit",
        });

        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << log.join('\n').toStdString();
        EXPECT_EQ(logged(log, text("21042")), 1);
        EXPECT_FALSE(QFileInfo::exists(inst->program_dir() + "/cover_list.dat.bak"));
        // The list shows the catalogue's titles either way.
        const QString preview = log.value(index_of_prefix(log, "preview: "));
        const QRegularExpressionMatch titles = QRegularExpression(" titles=(\\d+)$").match(preview);
        ASSERT_TRUE(titles.hasMatch()) << preview.toStdString();
        EXPECT_GT(titles.captured(1).toInt(), 0);
        EXPECT_EQ(logged(log, text("21036")), 0);
        EXPECT_EQ(logged_opening(log, opening(text("21037"))), 0);
        if (c.retrieved) {
            EXPECT_EQ(server->requests(), QStringList{"GET " + k_list_path});
            EXPECT_EQ(read_bytes(list_file), new_list);
            EXPECT_EQ(logged(log, text("21040")), 1);
            EXPECT_EQ(logged_opening(log, opening(text("21039"))), 0);
            EXPECT_EQ(saved_settings().Last_Update, "2026-12-14 00:01:00");
            // The new covers of every media type, in the table's order.
            EXPECT_EQ(read_bytes(inst->program_dir() + "/new_covers.txt"), k_new_covers);
        } else {
            EXPECT_EQ(read_bytes(list_file), old_list);
            EXPECT_EQ(logged_opening(log, opening(text("21039"))), 1);
            EXPECT_EQ(logged(log, text("21040")), 0);
            EXPECT_EQ(saved_settings().Last_Update, "2026-12-01 10:00:00");
        }
    }
}

TEST_F(JacketeerLibrary, OldCatalogueIsOfferedForUpdateAtStartUp)
{
    struct Case {
        const char* answer;
        bool fetched;
        bool version_check;
    } cases[] = {
        {"No", false, true},
        {"Yes", true, false},
    };
    use_server(false);
    const QString list_file = inst->program_dir() + "/cover_list.dat";
    const QByteArray old_list = read_bytes(list_file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Updated a minute before the last midnight; asked after one day.
        inst->write_update_settings("2026-12-13 23:59:00", 1);
        inst->set_environment("JACKETEER_NOW", "2026-12-14T00:01:00");
        // Declined: the start goes on to its version check (which waits for
        // the companions' registration when they are slow to end).
        const QString end = c.fetched ? "status: " + opening(text("21039")) : QString("version-check: ");
        const QStringList log =
            run({QString("message: ") + c.answer, "do: wait-log 30 " + end, "do: menu mnu_file_exit"});
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << log.join('\n').toStdString();

        const QStringList prompts = log.filter(QRegularExpression("^prompt: "));
        EXPECT_EQ(prompts, QStringList{"prompt: Covers List has not been updated for the last 1 Days.\\n"
                                       "Do you want to update now?"});
        EXPECT_EQ(logged(log, text("21042")), c.fetched ? 1 : 0);
        EXPECT_EQ(index_of_prefix(log, "version-check: ") >= 0, c.version_check);
        // No server answered: the catalogue is the old one either way.
        EXPECT_EQ(read_bytes(list_file), old_list);
        EXPECT_EQ(saved_settings().Last_Update, "2026-12-13 23:59:00");
    }
}

TEST_F(JacketeerLibrary, DownloadsThatCannotBeMadeSaySo)
{
    server->put(k_cover_path,
                titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 40, 70), QColor(200, 190, 220)));
    use_server(true);
    struct Case {
        const char* name;
        QString title;
        bool without_varevu;
        QString cover_type;  // empty: the media type's own
        QString logged_text;
        QString prompt;
    } cases[] = {
        {"the servers lack the cover", "Amélie", false, "", text("21079") + " \"Amélie\": the server answered HTTP 404",
         ""},
        {"a cover type without images", "The Long Road", false, "VHS Full Cover", "",
         text("21062") + " The cover type is chosen in the Cover Templates menu."},
        // Last: the installation keeps a varevu that cannot be run.
        {"varevu cannot be run", "The Long Road", true, "", text("21078"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.without_varevu) {
            // The file the installation check looks for, but no program.
            QFile::remove(inst->program_dir() + "/varevu");
            write_bytes(inst->program_dir() + "/varevu", "not a program");
        }
        server->clear_requests();
        // Each run starts outside the download mode, as the settings of a
        // run before this one would leave it.
        inst->write_update_settings("2026-12-14 00:00:00", 0);
        QStringList script = {
            "do: menu mnu_view_download",
            "do: choose cmb_type DVD",
            "do: choose cmb_letter Complete List",
            "do: click lst_covers " + c.title,
        };
        if (!c.cover_type.isEmpty()) {
            // The cover type's layout leaves the download mode; the user
            // turns the Download Module off and on again in the View menu.
            script << "do: cover-type " + c.cover_type << "do: menu mnu_view_download"
                   << "do: menu mnu_view_download";
        }
        // The end of each: the failed download's status, or the prompt.
        const QString end = c.prompt.isEmpty() ? "status: " + text("21078").chopped(1) : "prompt: " + c.prompt;
        script << "do: press cmd_download"
               << "do: wait-log 20 " + end << "do: menu mnu_file_exit";
        const QStringList log = run(script);

        if (!c.logged_text.isEmpty()) {
            EXPECT_EQ(logged(log, c.logged_text), 1) << log.join('\n').toStdString();
        }
        EXPECT_EQ(log.filter(QRegularExpression("^prompt: ")).join('|'),
                  c.prompt.isEmpty() ? QString() : "prompt: " + c.prompt)
            << log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1);
        EXPECT_FALSE(QFileInfo::exists(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg"));
        if (c.without_varevu || !c.cover_type.isEmpty()) {
            EXPECT_TRUE(server->requests().isEmpty());
            // No Varevu ran for a request.
            const int start = index_of_prefix(log, "start: varevu jacketeer");
            EXPECT_EQ(start >= 0, c.without_varevu);
            if (start >= 0) {
                EXPECT_EQ(index_of_prefix(log, "started: ", start), -1);
            }
        }
    }
}

}  // namespace
