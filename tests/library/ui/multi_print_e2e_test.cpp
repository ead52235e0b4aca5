// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: a multi-print of three catalogue covers as a
// user makes it (View > Multi-Print, each title added with the Download
// button, the multi window's button, the confirmation), printed on the
// PDF printer. The multi window after the first of the three is kept in the
// build folder's artifacts/library.

#include "app/language.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "library/ui/dvd_print_run.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"
#include "support/temp_root.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include <memory>

namespace {

class MultiPrintEndToEnd : public ProgramEndToEnd {
protected:
    MultiPrintEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        user_language = QStringLiteral("English");
    }
};

TEST_F(MultiPrintEndToEnd, ThreeCataloguedCoversPrintRowByRow)
{
    LocalHttpServer server(inst->root() + "/server");
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString folder = "/content/jacketeersoft/dvd/";
    server.put(folder + "The_Long_Road_full.jpg",
               titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 60, 110), QColor(40, 60, 110)));
    server.put(folder + "Night_Train_full.jpg",
               titled_jpeg(QSize(1075, 725), "Night Train", QColor(110, 50, 40), QColor(110, 50, 40)));
    server.put(folder + "Amélie_full.jpg",
               titled_jpeg(QSize(1075, 725), "Amelie", QColor(40, 100, 60), QColor(40, 100, 60)));
    // The second cover takes a while: the window is seen after the first.
    server.set_fault("slow 4", folder + "Night_Train_full.jpg");
    // A third English title of the DVD catalogue.
    add_dvd_titles(*inst, {"Night_Train"});
    write_site(*inst, {{"main_web_host", server.host()}, {"second_web_host", dead_host()}, {"low_speed_time", "60"}});

    save_dvd_pdf_settings();

    const QString artifacts = QString(JK_BINARY_DIR) + "/artifacts/library";
    QDir().mkpath(artifacts);
    const QString png = artifacts + "/multi_window_row1.png";
    QFile::remove(png);
    const QStringList script = {
        // The start-up's note on the cover languages.
        "message: OK",
        "do: menu mnu_view_download",
        "do: choose cmb_type DVD",
        "do: choose cmb_letter Complete List",
        "do: menu mnu_view_multiprint",
        "do: click lst_covers The Long Road",
        "do: press cmd_download",
        "do: click lst_covers Night Train",
        "do: press cmd_download",
        "do: click lst_covers Amélie",
        "do: press cmd_download",
        "do: press cmd_print",
        // The confirmation of the job.
        "message: OK",
        "do: wait-log 30 status: " + text("21031") + ": ",
        "do: grab-multi " + png,
        "do: wait-log 60 prompt: " + text("21058") + ": ",
        "message: OK",
        "do: report windows",
        "do: menu mnu_file_exit",
    };
    ASSERT_EQ(run_code(script, {}, {.timeout_ms = 120000}), 0) << log_text();
    const QStringList log = inst->log_lines();
    const QString all = log.join('\n');

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all.toStdString();
    // The confirmation named the three rows; the summary counted them.
    const QStringList asked = lines_with_prefix(log, "prompt: " + text("21098"));
    ASSERT_EQ(asked.size(), 1) << all.toStdString();
    EXPECT_TRUE(asked[0].startsWith("prompt: " + text("21098") + " 3 " + text("21060"))) << asked[0].toStdString();
    EXPECT_EQ(lines_with_prefix(log, "prompt: " + text("21058")),
              QStringList{"prompt: " + text("21058") + ": 3 " + text("21059") + " 3 " + text("21060")});
    EXPECT_EQ(server.requests(),
              QStringList({"GET " + folder + "The_Long_Road_full.jpg", "GET " + folder + "Night_Train_full.jpg",
                           "GET " + folder + QUrl::toPercentEncoding("Amélie_full.jpg", "()")}))
        << server.requests().join('|').toStdString();
    EXPECT_EQ(lines_with_prefix(log, "pdf: ").size(), 3) << all.toStdString();
    // Every row printed, and the list is still shown to be saved or
    // printed again.
    const QStringList windows = lines_with_prefix(log, "windows: ");
    ASSERT_EQ(windows.size(), 1) << all.toStdString();
    EXPECT_TRUE(windows[0].contains("Multi")) << windows[0].toStdString();

    // Row 1 printed, the bar at one of three, when the picture was taken;
    // the second cover was on its way (the status bar said so last) and its
    // row, like the third, had no status yet.
    const QStringList shown = lines_with_prefix(log, "multi: ");
    ASSERT_EQ(shown.size(), 1) << all.toStdString();
    EXPECT_EQ(shown[0], "multi: progress 1 | The Long Road: " + text("21031") + " | Night Train:  | Amélie: ");
    const QStringList statuses = lines_with_prefix(log.mid(0, log.indexOf(shown[0])), "status: ");
    ASSERT_FALSE(statuses.isEmpty()) << all.toStdString();
    EXPECT_EQ(statuses.last(), "status: " + text("21054")) << all.toStdString();
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 500);
}

// A Multi-Print of jewel cases (their two pictures in the covers folder, so
// no transfer is needed): each printed cover leaves the job's window, and
// its name with it; the next cover is named afresh, never joined to the
// one before ("A & B & C") in the assets list.
TEST_F(MultiPrintEndToEnd, JewelCasesPrintedOneByOneAreNotJoinedInOneAssetsRow)
{
    const QStringList titles = {"Alpha Centauri", "Bravo Team", "3 Kingdoms"};
    const QString folder = inst->covers_dir() + "/PSX";
    QDir().mkpath(folder);
    for (const QString& title : titles) {
        const QString base = folder + "/" + QString(title).replace(' ', '_');
        write_bytes(base + "-front.jpg", titled_jpeg(QSize(700, 700), title, QColor(40, 60, 110), Qt::white));
        write_bytes(base + "-back.jpg", titled_jpeg(QSize(900, 700), title, QColor(110, 60, 40), Qt::white));
    }
    save_dvd_pdf_settings();
    load_settings();
    settings.Mode = cover_mode::jewel_case;
    settings.Case_Type.clear();
    settings.Download_Mode = QStringLiteral("PSX");
    save_settings();

    QStringList script = {
        // The start-up's note on the cover languages.
        "message: OK",
        "do: menu mnu_view_download",
        "do: choose cmb_type PSX",
        "do: choose cmb_letter Complete List",
        "do: menu mnu_view_multiprint",
    };
    for (const QString& title : titles)
        script << "do: click lst_covers " + title << "do: press cmd_download";
    script << "do: press cmd_print"
           // The confirmation of the job.
           << "message: OK"
           << "do: wait-log 60 prompt: " + text("21058") + ": "
           << "message: OK"
           << "do: report assets"
           << "do: menu mnu_file_exit";
    ASSERT_EQ(run_code(script, {}, {.timeout_ms = 120000}), 0) << log_text();
    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(lines_with_prefix(log, "prompt: " + text("21058")),
              QStringList{"prompt: " + text("21058") + ": 3 " + text("21059") + " 3 " + text("21060")})
        << all;
    EXPECT_EQ(lines_with_prefix(log, "pdf: ").size(), 3) << all;
    // Each cover was named by its own title while it was in the window.
    for (const QString& title : titles)
        EXPECT_EQ(log.filter(text("21068") + " \"" + title + "\"").size(), 1) << all;
    // No cover is left in the job's window after the job, joined or not.
    EXPECT_EQ(lines_with_prefix(log, "assets: "), QStringList{"assets: "}) << all;
}

// Multi-Print's own cover window is current but never shown. The wanted
// window hides the current cover while it is open and brings it back when
// it closes: the Multi-Print window was never on the screen, so it does not
// come up then, whichever way the wanted window is closed.
TEST_F(MultiPrintEndToEnd, TheHiddenMultiPrintCoverStaysHiddenWhenTheWantedWindowCloses)
{
    struct Case {
        const char* name;
        QString close;
        const char* picture;
    } cases[] = {
        {"File > Exit of the wanted window", "do: needed menu mnu_exit", "wanted_window_exit.png"},
        {"its close box", "do: close-window Covers Needed", "wanted_window_close_box.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The main window once the wanted window has gone, for a person to
        // look at: the multi window alone.
        const QString shot = fresh_artifact("library", c.picture);
        const QStringList script = {
            "do: menu mnu_view_multiprint",
            "do: report windows",
            "do: menu mnu_tool_cneeded",
            "do: report windows",
            c.close,
            "do: report windows",
            "do: grab " + shot,
            // Off again: the next case starts as this one did.
            "do: menu mnu_view_multiprint",
            "do: menu mnu_file_exit",
        };
        ASSERT_EQ(run_code(script), 0) << log_text();
        const QStringList shown = lines("windows: ");
        ASSERT_EQ(shown.size(), 3) << log_text();
        EXPECT_EQ(shown[0], "windows: Multi") << log_text();
        EXPECT_EQ(shown[1], "windows: Multi | Covers Needed") << log_text();
        EXPECT_EQ(shown[2], "windows: Multi") << log_text();
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

}  // namespace
