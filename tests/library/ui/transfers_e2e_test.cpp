// The real jacketeer program on a virtual X display with the real varevu
// against a local web server, driven as a user does: the catalogue fetched
// at the first start of a user who has chosen the language already (while
// the companions still record themselves), a cover download cancelled with
// the Download button while the server holds its answer, a multi-download
// of three titles, each row with its status, and a multi-download that
// prints each cover it fetches (disc labels two to a sheet). The window of
// each, and the printed label sheets, are kept in the build folder's
// artifacts/library.

#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>

namespace {


class TransfersEndToEnd : public WebServerEndToEnd {
protected:
    // A batch whose row the server holds: once the server is asked for it
    // (request), the program is told told and shows its multi window's rows
    // ("multi: "), the server lets the row go, and the run ends.
    void let_the_held_row_go(const QString& request, const QString& told)
    {
        ASSERT_TRUE(wait_until([&] { return server->requests().contains(request); }, 60000))
            << log_text() << server->requests().join('|').toStdString();
        tell_program(told);
        ASSERT_TRUE(inst->wait_for_log("multi: ", 30000)) << log_text();
        server->clear_faults();
        ASSERT_TRUE(program->waitForFinished(90000)) << log_text();
        EXPECT_EQ(program->exitCode(), 0);
    }
};

TEST_F(TransfersEndToEnd, FirstStartWithTheLanguageChosenFetchesTheCatalogue)
{
    // A first start: nothing in the registry (the user chooses the language
    // as the start begins), no catalogue and no record of an update.
    QFile::remove(inst->program_dir() + "/cover_list.dat");
    inst->write_update_settings("", 0);
    inst->set_environment("JACKETEER_NOW", "2026-12-14T09:30:00");
    const QByteArray catalogue = read_bytes(QString(JK_SOURCE_DIR) + "/data/stand-in/content/jacketeersoft/clist.txt");
    ASSERT_FALSE(catalogue.isEmpty());
    server->put("/content/jacketeersoft/clist.txt", catalogue);

    const QString png = fresh_artifact("library", "first_start_catalogue.png");
    const QStringList log = run(
        {
            "language: English",
            "message: OK",
            "do: wait-log 60 status: " + text("21040"),
            "do: menu mnu_view_download",
            "do: choose cmb_type DVD",
            "do: choose cmb_letter Complete List",
            "do: report titles",
            "do: grab " + png,
            "do: menu mnu_file_exit",
        },
        {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(lines(log, "chooser: ").size(), 1) << all;
    EXPECT_EQ(lines(log, "prompt: "),
              QStringList{"prompt: No record of when cover list was last updated.  Update Necessary"})
        << all;
    EXPECT_EQ(lines(log, "registry: "), QStringList()) << all;
    // One Varevu was started for the request, and it ran.
    const int request = index_of_prefix(log, "start: varevu jacketeer");
    ASSERT_GE(request, 0) << all;
    EXPECT_GE(index_of_prefix(log, "started: ", request), 0) << all;
    EXPECT_EQ(server->requests().filter("clist"), QStringList{"GET /content/jacketeersoft/clist.txt"});
    EXPECT_EQ(read_bytes(inst->program_dir() + "/cover_list.dat"), catalogue);
    EXPECT_EQ(logged(log, text("21040")), 1) << all;
    EXPECT_EQ(logged_opening(log, opening(text("21039"))), 0) << all;
    EXPECT_EQ(saved_settings().Last_Update, "2026-12-14 09:30:00");
    // The DVD list shows the fetched catalogue's titles.
    const QStringList titles = lines(log, "titles: ");
    ASSERT_EQ(titles.size(), 1) << all;
    EXPECT_TRUE(titles[0].contains("Blue Summit")) << titles[0].toStdString();
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 500);
}

TEST_F(TransfersEndToEnd, DownloadPressedAgainWhileTheServerHoldsTheCoverCancelsIt)
{
    const QString cover_path = k_dvd + "The_Long_Road_full.jpg";
    server->put(cover_path, titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 40, 70), QColor(200, 190, 220)));
    server->set_fault("hold", cover_path);
    const QString png = fresh_artifact("library", "download_cancelled.png");
    start(download_steps("The Long Road") +
          QStringList{"do: wait-log 30 test: the server holds the cover", "do: press cmd_download",
                      "do: wait-log 30 test: varevu has ended", "do: grab " + png, "do: menu mnu_file_exit"});

    // Varevu has asked for the cover, and the server holds the answer.
    ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + cover_path); }, 30000)) << log_text();
    const QStringList so_far = inst->log_lines();
    const int request = index_of_prefix(so_far, "start: varevu jacketeer");
    ASSERT_GE(request, 0) << log_text();
    const int started = index_of_prefix(so_far, "started: ", request);
    ASSERT_EQ(started, request + 1) << log_text();
    const qint64 pid = so_far[started].section(' ', 1, 1).toLongLong();
    ASSERT_TRUE(process_still_running(pid));
    tell_program("test: the server holds the cover");

    // The second press ends it while the program goes on.
    ASSERT_TRUE(
        wait_until([&] { return logged(inst->log_lines(), "Download cancelled \"The Long Road\"") == 1; }, 30000))
        << log_text();
    EXPECT_TRUE(wait_until([&] { return !process_still_running(pid); }, 10000));
    EXPECT_EQ(program->state(), QProcess::Running);
    tell_program("test: varevu has ended");
    server->clear_faults();
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitCode(), 0);

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    // Nothing arrived, nothing was loaded, no failure was reported.
    EXPECT_EQ(QDir(inst->covers_dir() + "/DVD").entryList(QDir::Files | QDir::Hidden), QStringList()) << all;
    EXPECT_EQ(logged(log, text("21076") + " \"The Long Road\""), 0) << all;
    EXPECT_EQ(logged(log, text("21079") + " \"The Long Road\""), 0) << all;
    EXPECT_EQ(lines(log, "start: varevu jacketeer").size(), 1) << all;
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 500);
}

TEST_F(TransfersEndToEnd, MultiDownloadFetchesEachRowAndShowsItsStatus)
{
    add_dvd_titles(*inst, {"Night_Train"});
    server->put(k_dvd + "The_Long_Road_full.jpg",
                titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 60, 110), QColor(40, 60, 110)));
    // The second title is not on the server.
    const QByteArray amelie = titled_jpeg(QSize(1075, 725), "Amelie", QColor(40, 100, 60), QColor(40, 100, 60));
    server->put(k_dvd + "Amélie_full.jpg", amelie);
    // The third row's answer waits until the multi window has been seen.
    server->set_fault("hold", k_dvd + "Amélie_full.jpg");
    const QString png = fresh_artifact("library", "multi_download_rows.png");
    const QString downloaded = text("21028");
    start({
        "do: menu mnu_view_download",
        "do: choose cmb_type DVD",
        "do: choose cmb_letter Complete List",
        "do: menu mnu_view_multidownload",
        "do: click lst_covers The Long Road",
        "do: press cmd_download",
        "do: click lst_covers Night Train",
        "do: press cmd_download",
        "do: click lst_covers Amélie",
        "do: press cmd_download",
        "do: press cmd_print",
        // The confirmation of the job.
        "message: OK",
        "do: wait-log 60 test: the third row is on its way",
        "do: grab-multi " + png,
        // The summary.
        "do: wait-log 60 prompt: " + text("21124"),
        "message: OK",
        "do: menu mnu_file_exit",
    });

    const QString third = "GET " + k_dvd + QUrl::toPercentEncoding("Amélie_full.jpg", "()");
    ASSERT_NO_FATAL_FAILURE(let_the_held_row_go(third, "test: the third row is on its way"));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(server->requests(),
              QStringList({"GET " + k_dvd + "The_Long_Road_full.jpg", "GET " + k_dvd + "Night_Train_full.jpg", third}))
        << server->requests().join('|').toStdString();
    // While the third was on its way: the first downloaded, the second
    // failed, the bar at two of three.
    const QStringList shown = lines(log, "multi: ");
    ASSERT_EQ(shown.size(), 1) << all;
    EXPECT_EQ(shown[0],
              "multi: progress 2 | The Long Road: " + downloaded + " | Night Train: " + text("21064") + " | Amélie: ")
        << all;
    const QStringList summary = lines(log, "prompt: " + text("21124"));
    ASSERT_EQ(summary.size(), 1) << all;
    EXPECT_EQ(read_bytes(inst->covers_dir() + "/DVD/Amélie_full.jpg"), amelie);
    EXPECT_TRUE(QFileInfo::exists(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg"));
    EXPECT_FALSE(QFileInfo::exists(inst->covers_dir() + "/DVD/Night_Train_full.jpg"));
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 200);
}

// Multi-Print on, then Multi-Download (Multi-Print keeps its mark): each
// cover is downloaded and then printed on the PDF printer. The rows show
// the print; the summary counts the covers that arrived.
TEST_F(TransfersEndToEnd, MultiDownloadWithMultiPrintOnPrintsEachCoverAndCountsItDownloaded)
{
    save_dvd_pdf_settings();
    add_dvd_titles(*inst, {"Night_Train"});
    const QByteArray long_road =
        titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 60, 110), QColor(200, 190, 220));
    const QByteArray night_train =
        titled_jpeg(QSize(1075, 725), "Night Train", QColor(110, 50, 40), QColor(230, 220, 200));
    server->put(k_dvd + "The_Long_Road_full.jpg", long_road);
    server->put(k_dvd + "Night_Train_full.jpg", night_train);
    // The second row's answer waits until the multi window has been seen.
    server->set_fault("hold", k_dvd + "Night_Train_full.jpg");
    const QString png = fresh_artifact("library", "multi_download_printed_rows.png");
    const QString summary = "prompt: " + text("21124") + " 2 " + text("21059") + " 2 " + text("21060");
    start({
        // The start-up's note on the cover languages.
        "message: OK",
        "do: menu mnu_view_download",
        "do: choose cmb_type DVD",
        "do: choose cmb_letter Complete List",
        "do: menu mnu_view_multiprint",
        "do: menu mnu_view_multidownload",
        "do: report items mnu_view",
        "do: click lst_covers The Long Road",
        "do: press cmd_download",
        "do: click lst_covers Night Train",
        "do: press cmd_download",
        "do: press cmd_print",
        // The confirmation of the job.
        "message: OK",
        "do: wait-log 60 test: the second row is on its way",
        "do: grab-multi " + png,
        "do: wait-log 60 " + summary,
        "message: OK",
        "do: menu mnu_file_exit",
    });

    const QString second = "GET " + k_dvd + "Night_Train_full.jpg";
    ASSERT_NO_FATAL_FAILURE(let_the_held_row_go(second, "test: the second row is on its way"));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    const QStringList items = lines(log, "items: ");
    ASSERT_EQ(items.size(), 1) << all;
    EXPECT_TRUE(items[0].contains("mnu_view_multiprint=shown,checked")) << items[0].toStdString();
    EXPECT_EQ(lines(log, "prompt: " + text("21121")).size(), 1) << all;
    // While the second was on its way: the first printed, the bar at one
    // of two.
    const QStringList shown = lines(log, "multi: ");
    ASSERT_EQ(shown.size(), 1) << all;
    EXPECT_EQ(shown[0], "multi: progress 1 | The Long Road: " + text("21031") + " | Night Train: ") << all;
    EXPECT_EQ(lines(log, "pdf: ").size(), 2) << all;
    EXPECT_EQ(lines(log, "prompt: " + text("21124")), QStringList{summary}) << all;
    EXPECT_EQ(server->requests(), QStringList({"GET " + k_dvd + "The_Long_Road_full.jpg", second}))
        << server->requests().join('|').toStdString();
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 200);
}


// After a multi-download with Multi-Print on, the window the covers went
// through holds none of them: its caption names none either, so the next
// job may take it as the empty window it is.
TEST_F(TransfersEndToEnd, MultiDownloadWithMultiPrintOnLeavesItsWindowCaptionedAsEmpty)
{
    save_dvd_pdf_settings();
    const QByteArray long_road =
        titled_jpeg(QSize(1075, 725), "The Long Road", QColor(40, 60, 110), QColor(200, 190, 220));
    server->put(k_dvd + "The_Long_Road_full.jpg", long_road);
    const QString summary = "prompt: " + text("21124") + " 1 " + text("21059") + " 1 " + text("21060");
    start({
        "message: OK",
        "do: menu mnu_view_download",
        "do: choose cmb_type DVD",
        "do: choose cmb_letter Complete List",
        "do: menu mnu_view_multiprint",
        "do: menu mnu_view_multidownload",
        "do: click lst_covers The Long Road",
        "do: press cmd_download",
        "do: press cmd_print",
        "message: OK",
        "do: wait-log 60 " + summary,
        "message: OK",
        "do: report windows",
        "do: menu mnu_file_exit",
    });
    ASSERT_TRUE(program->waitForFinished(90000)) << log_text();

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(lines(log, "pdf: ").size(), 1) << all;
    const QStringList windows = lines(log, "windows: ");
    ASSERT_EQ(windows.size(), 1) << all;
    EXPECT_TRUE(windows[0].contains(QRegularExpression(R"((: | \| )Cover \d+( \||$))"))) << windows[0].toStdString();
    EXPECT_FALSE(windows[0].contains("The Long Road")) << windows[0].toStdString();
}


// The settings file of the installation: CD disc labels on the saved "Test
// PDF" printer (no printer dialog), one copy, every log line. The settings
// in memory stay as they were.
void save_cd_label_pdf_settings()
{
    const SettingsRecord saved = settings;
    load_settings();
    settings.Mode = cover_mode::disc_label;
    settings.Case_Type.clear();
    settings.Download_Mode = QStringLiteral("CD");
    settings.Save_Printer = true;
    settings.Selected_Printer = QStringLiteral("Test PDF");
    settings.Quality = QStringLiteral("150");
    settings.Print_Copies = 1;
    settings.Logging_Level = 3;
    save_settings();
    settings = saved;
}

// The grey of the label printed in the top or the bottom half of a letter
// page (two 4.5 inch squares, one above the other), read a quarter down
// the label, clear of its title; -1 when that half holds no label.
int label_grey(const QImage& page, bool top)
{
    const int middle = page.height() / 2;
    const QRect half = top ? QRect(0, 0, page.width(), middle) : QRect(0, middle, page.width(), page.height() - middle);
    const QRect label = dark_bounds(page, 200, half);
    if (label.isEmpty())
        return -1;
    return qGray(page.pixel(label.center().x(), label.top() + label.height() / 4));
}

// Multi-Print on, then Multi-Download, with disc labels: each label is
// downloaded into a window of its own, and the labels print two to a
// sheet, the first of a pair above the second, the last of the three
// alone; every row shows its print.
TEST_F(TransfersEndToEnd, MultiDownloadOfDiscLabelsWithMultiPrintOnPrintsThemTwoToASheet)
{
    save_cd_label_pdf_settings();
    const QString cd = "/content/jacketeersoft/cd/";
    const struct {
        const char* title;
        const char* file;
        int grey;
    } labels[] = {{"Abbey Road", "Abbey_Road-cd.jpg", 40},
                  {"Blue Train", "Blue_Train-cd.jpg", 100},
                  {"1984 Live", "1984_Live-cd.jpg", 160}};
    for (const auto& label : labels)
        server->put(cd + label.file,
                    titled_jpeg(QSize(600, 600), label.title, QColor(label.grey, label.grey, label.grey),
                                QColor(label.grey, label.grey, label.grey)));
    // The third row's answer waits until the multi window has been seen.
    server->set_fault("hold", cd + "1984_Live-cd.jpg");
    const QString png = fresh_artifact("library", "multi_download_printed_labels.png");
    const QString summary = "prompt: " + text("21124") + " 3 " + text("21059") + " 3 " + text("21060");
    start({
        // The start-up's note on the cover languages.
        "message: OK",
        "do: menu mnu_view_download",
        "do: choose cmb_type CD",
        "do: choose cmb_letter Complete List",
        "do: menu mnu_view_multiprint",
        "do: menu mnu_view_multidownload",
        "do: click lst_covers Abbey Road",
        "do: press cmd_download",
        "do: click lst_covers Blue Train",
        "do: press cmd_download",
        "do: click lst_covers 1984 Live",
        "do: press cmd_download",
        "do: press cmd_print",
        // The confirmation of the job.
        "message: OK",
        "do: wait-log 60 test: the third row is on its way",
        "do: grab-multi " + png,
        "do: wait-log 60 " + summary,
        "message: OK",
        "do: report windows",
        "do: menu mnu_file_exit",
    });

    const QString third = "GET " + cd + "1984_Live-cd.jpg";
    ASSERT_NO_FATAL_FAILURE(let_the_held_row_go(third, "test: the third row is on its way"));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(server->requests(),
              QStringList({"GET " + cd + "Abbey_Road-cd.jpg", "GET " + cd + "Blue_Train-cd.jpg", third}))
        << server->requests().join('|').toStdString();
    // While the third was on its way: the first two printed on one sheet
    // (the bar counts the sheet once).
    const QStringList shown = lines(log, "multi: ");
    ASSERT_EQ(shown.size(), 1) << all;
    EXPECT_EQ(shown[0],
              "multi: progress 1 | Abbey Road: " + text("21031") + " | Blue Train: " + text("21031") + " | 1984 Live: ")
        << all;
    EXPECT_EQ(lines(log, "prompt: " + text("21124")), QStringList{summary}) << all;
    // Each label had a window of its own.
    const QStringList windows = lines(log, "windows: ");
    ASSERT_EQ(windows.size(), 1) << all;
    for (const char* name : {"Abbey Road", "Blue Train", "1984 Live"})
        EXPECT_TRUE(windows[0].contains(QString(" - ") + name)) << windows[0].toStdString();

    // Two sheets: the pair, then the last label alone at the top.
    const QStringList pdfs = lines(log, "pdf: ");
    ASSERT_EQ(pdfs.size(), 2) << all;
    const int dpi = 36;
    const QImage first = pdf_page_image(pdfs[0].mid(5), 1, dpi, fresh_artifact("library", "labels_sheet_1.png"));
    const QImage second = pdf_page_image(pdfs[1].mid(5), 1, dpi, fresh_artifact("library", "labels_sheet_2.png"));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NEAR(label_grey(first, true), 40, 6);
    EXPECT_NEAR(label_grey(first, false), 100, 6);
    EXPECT_NEAR(label_grey(second, true), 160, 6);
    EXPECT_EQ(label_grey(second, false), -1);
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 200);
}

}  // namespace
