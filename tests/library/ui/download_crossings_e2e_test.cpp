// The real jacketeer program on a virtual X display with the real varevu
// against a local web server: what a user does while a cover is on its way
// (a print of another cover) leaves the download's report to the title it
// was asked for. The windows are kept in the build folder's
// artifacts/library.

#include "app/cover_filters.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "library/ui/dvd_print_run.h"
#include "library/ui/web_server_e2e.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace {

const QString k_cover = "/content/jacketeersoft/dvd/The_Long_Road_full.jpg";

class DownloadCrossingsEndToEnd : public WebServerEndToEnd {
protected:
    void SetUp() override
    {
        WebServerEndToEnd::SetUp();
        if (!inst)
            return;
        save_dvd_pdf_settings();
    }

    // A picture of the user's own, on the disk.
    QString own_picture(const QString& name) const
    {
        const QString path = inst->root() + "/pictures/" + name;
        QDir().mkpath(inst->root() + "/pictures");
        write_bytes(path, titled_jpeg(QSize(1075, 725), "Mine", QColor(30, 110, 160), QColor(255, 255, 255)));
        return path;
    }

    // The download of the cover held by the server while the user acts
    // (the script's steps after "test: the server holds the cover"): once
    // the program has written its first line starting with acted, the
    // server lets the request go and the program is told released; the run
    // has ended when this returns.
    void hold_cover_while_the_user_acts(const QString& acted,
                                        const QString& released = "test: the server lets the cover go")
    {
        hold_while_the_user_acts({.asked = [this] { return server->requests().contains("GET " + k_cover); },
                                  .held = "test: the server holds the cover",
                                  .acted = [this, acted] { return !lines(acted).isEmpty(); },
                                  .released = released});
    }

    // A single download of "The Long Road" held by the server while the
    // user opens a cover of his own and prints it; then the server lets the
    // request go without the cover (it has none, and the second host is
    // dead). The run's test log.
    QStringList print_during_download(const QString& png)
    {
        server->set_fault("hold", k_cover);
        const QString picture = own_picture("Brick_Racer_full.jpg");
        start(QStringList{
                  // The start-up's note on the cover languages.
                  "message: OK",
              } +
              download_steps("The Long Road") +
              QStringList{"do: wait-log 30 test: the server holds the cover", "open: " + picture,
                          "do: menu mnu_file_open_cover", "do: menu mnu_file_print", "do: wait-log 60 pdf: ",
                          "do: report state", "do: wait-log 30 test: the server lets the request go",
                          "do: wait-log 60 status: " + text("21078").chopped(1), "do: report windows",
                          "do: grab " + png, "do: menu mnu_file_exit"});
        hold_cover_while_the_user_acts("state: ", "test: the server lets the request go");
        const QStringList log = inst->log_lines();
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        // The user's cover was printed while the download was out.
        EXPECT_EQ(lines(log, "pdf: ").size(), 1) << all;
        return log;
    }
};

TEST_F(DownloadCrossingsEndToEnd, ADownloadThatFailsAfterAPrintOfAnotherCoverNamesTheTitleAskedFor)
{
    const QStringList log = print_during_download(fresh_artifact("library", "failed_after_print.png"));
    const std::string all = log.join('\n').toStdString();
    // The failure names the title asked for, and only that one.
    EXPECT_EQ(logged(log, text("21079") + " \"The Long Road\": the server answered HTTP 404"), 1) << all;
    EXPECT_EQ(lines(log, "log: ").filter(text("21079")).size(), 1) << all;
    EXPECT_FALSE(QFile::exists(inst->covers_dir() + "/DVD/The_Long_Road_full.jpg")) << all;
}

TEST_F(DownloadCrossingsEndToEnd, AMediaTypeChosenAfterADiscLabelArrivedKeepsTheLabelInItsWindow)
{
    // One label of a sheet of two: the window holds one of its halves.
    const QString label = "/content/jacketeersoft/cd/Abbey_Road-cd.jpg";
    server->put(label, titled_jpeg(QSize(600, 600), "Abbey Road", QColor(120, 40, 40), QColor(240, 220, 200)));
    const QString png = fresh_artifact("library", "label_kept_over_media_type.png");
    start(QStringList{
              // The start-up's note on the cover languages.
              "message: OK",
          } +
          download_steps("Abbey Road", "CD") +
          QStringList{"do: wait-log 60 status: " + text("21076"), "do: report windows", "do: report assets",
                      "do: choose cmb_type XBOX", "do: report windows", "do: report assets", "do: grab " + png,
                      "do: menu mnu_file_exit"});
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitCode(), 0);

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    const QStringList windows = lines(log, "windows: ");
    const QStringList assets = lines(log, "assets: ");
    ASSERT_EQ(windows.size(), 2) << all;
    ASSERT_EQ(assets.size(), 2) << all;
    ASSERT_TRUE(windows[0].contains("Abbey")) << all;
    ASSERT_TRUE(assets[0].contains("Abbey")) << all;
    // The label keeps its window and its assets row; the new media type
    // has a window of its own beside it.
    EXPECT_TRUE(windows[1].contains("Abbey")) << all;
    EXPECT_TRUE(assets[1].contains("Abbey")) << all;
    EXPECT_EQ(windows[1].count(" | "), 1) << all;
    EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(DownloadCrossingsEndToEnd, ADiscLabelDownloadedAfterMultiPrintWasSwitchedOffShowsInAWindow)
{
    // Multi-Print switched on and off leaves its own cover window current
    // but never shown: the label asked for next must not go there, out of
    // the user's sight, with only its assets row to tell of it.
    const QString label = "/content/jacketeersoft/cd/Abbey_Road-cd.jpg";
    server->put(label, titled_jpeg(QSize(600, 600), "Abbey Road", QColor(120, 40, 40), QColor(240, 220, 200)));
    const QString png = fresh_artifact("library", "label_after_multiprint_off.png");
    start(QStringList{// The start-up's note on the cover languages.
                      "message: OK", "do: menu mnu_view_download", "do: menu mnu_view_multiprint",
                      "do: menu mnu_view_multiprint", "do: report state", "do: choose cmb_type CD",
                      "do: choose cmb_letter Complete List", "do: click lst_covers Abbey Road",
                      "do: press cmd_download", "do: wait-log 60 status: " + text("21076"), "do: report windows",
                      "do: report assets", "do: grab " + png, "do: menu mnu_file_exit"});
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitCode(), 0);

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    // Multi-Print was on and is off again.
    const QStringList states = lines(log, "state: ");
    ASSERT_EQ(states.size(), 1) << all;
    EXPECT_FALSE(states[0].contains("mnu_view_multiprint")) << all;
    const QStringList windows = lines(log, "windows: ");
    const QStringList assets = lines(log, "assets: ");
    ASSERT_EQ(windows.size(), 1) << all;
    ASSERT_EQ(assets.size(), 1) << all;
    ASSERT_TRUE(assets[0].contains("Abbey Road")) << all;
    // The label the assets list names shows in a window of its own.
    EXPECT_TRUE(windows[0].contains("Abbey Road")) << all;
    EXPECT_FALSE(QImage(png).isNull());
}

// The cover the server sends for "The Long Road": orange with its title.
const QColor k_cover_colour(230, 120, 20);
// The user's own picture: deep blue.
const QColor k_own_colour(20, 50, 190);

// Lines of the log that hold what, anywhere.
QStringList containing(const QStringList& log, const QString& what)
{
    return log.filter(what);
}

TEST_F(DownloadCrossingsEndToEnd, ACoverArrivingAfterTheUserOpenedHisOwnPictureGetsAWindowOfItsOwn)
{
    // Qt's own dialogs, as a user meets them; the start-up asks nothing
    // (English covers are shown), so the script runs from the start.
    inst->set_environment("JACKETEER_REAL_DIALOGS", "1");
    const QList<CoverFilterRow> filters_before = cover_filters;
    cover_filters = {{"English", "True"}};
    load_settings();
    save_settings();
    cover_filters = filters_before;
    server->put(k_cover, titled_jpeg(QSize(1075, 725), "The Long Road", k_cover_colour, k_cover_colour));
    server->set_fault("hold", k_cover);
    QDir().mkpath(inst->root() + "/pictures");
    const QString mine = inst->root() + "/pictures/Harbor_Lights_full.jpg";
    write_bytes(mine, titled_jpeg(QSize(1075, 725), "Mine", k_own_colour, k_own_colour));
    const QString png = fresh_artifact("library", "arrival_beside_own_picture.png");

    start(download_steps("The Long Road") +
          QStringList{"do: wait-log 30 test: the server holds the cover", "do: menu mnu_file_open_cover",
                      "do: answer-file-dialog " + mine, "do: report windows", "do: report assets",
                      "do: wait-log 30 test: the server lets the cover go", "do: wait-log 60 status: " + text("21073"),
                      // A box the arrival shows would wait here.
                      "do: answer-message OK", "do: report windows", "do: report assets", "do: report state",
                      "do: menu mnu_windows_vertical", "do: grab " + png, "do: menu mnu_file_exit",
                      "do: answer-message No", "do: answer-message No", "do: answer-message No"});
    ASSERT_NO_FATAL_FAILURE(hold_cover_while_the_user_acts("assets: "));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    const QStringList windows = lines(log, "windows: ");
    const QStringList assets = lines(log, "assets: ");
    ASSERT_EQ(windows.size(), 2) << all;
    ASSERT_EQ(assets.size(), 2) << all;
    // Qt's own dialog took the name.
    EXPECT_EQ(lines(log, "answered: file-dialog " + mine).size(), 1) << all;
    // The user's picture went into the window the download had chosen.
    EXPECT_EQ(windows[0], "windows: Cover 1 - Harbor_Lights_full.jpg") << all;
    // The cover arrived in a window of its own; the user's window keeps
    // its picture and its name.
    EXPECT_EQ(windows[1], "windows: Cover 1 - Harbor_Lights_full.jpg | Cover 2 - The Long Road") << all;
    EXPECT_EQ(assets[1], "assets: Harbor_Lights_full.jpg/DVD Full Cover | The Long Road/DVD Full Cover") << all;
    EXPECT_EQ(lines(log, "answered: message").size(), 0) << all;
    EXPECT_EQ(containing(log, "Could not").size(), 0) << all;
    EXPECT_EQ(containing(log, text("21087")).size(), 0) << all;
    const QString arrived = inst->covers_dir() + "/DVD/The_Long_Road_full.jpg";
    EXPECT_EQ(logged(log, text("21074") + " \"" + arrived + "\""), 1) << all;
    EXPECT_EQ(logged(log, text("21076") + " \"The Long Road\""), 1) << all;
    EXPECT_TRUE(QFile::exists(arrived)) << all;
    // Both pictures show, side by side.
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull()) << png.toStdString();
    EXPECT_GT(pixels_of(shot, k_own_colour), 2000) << png.toStdString();
    EXPECT_GT(pixels_of(shot, k_cover_colour), 2000) << png.toStdString();
}

// The user acts while a cover of his own asking is on its way; the cover
// arrives once, as the DVD full cover it was asked for, and shows:
// - he opens another window and works in it: the cover goes into the window
//   that asked; the new window stays empty and stays the user's;
// - he closes the window that asked: the cover opens one of its own;
// - he chooses another cover type: refused while the cover is on its way,
//   the window waits as the type it was asked in.
struct CrossingCase {
    const char* name;
    const char* png;
    // Before the download, what the user does while the server holds the
    // cover, the first line of that (the server lets go once the program
    // has written it), the status the arrival waits for, and the reports
    // after it.
    QStringList before;
    QStringList acts;
    QString acted;
    const char* arrived;
    QStringList reports;
    // The "windows: " lines, in order, as patterns.
    QStringList windows;
    // The refusal the log tells (empty: none).
    QString refused;
};

const CrossingCase k_crossing_cases[] = {
    {"ACoverArrivingWhileTheUserWorksInAnotherWindowGoesIntoTheWindowThatAsked",
     "arrival_beside_new_window.png",
     {"do: menu mnu_file_new_cover"},
     {"do: menu mnu_file_new_cover", "do: report windows"},
     "windows: ",
     "21076",
     {"do: report windows", "do: report assets", "do: menu mnu_windows_vertical"},
     {"^windows: Cover 1 \\| Cover 2$", "^windows: Cover 1 - The Long Road \\| Cover 2$"},
     ""},
    {"ACoverArrivingAfterItsWindowWasClosedOpensOneOfItsOwn",
     "arrival_after_window_closed.png",
     {},
     {"do: menu mnu_file_close", "do: report windows"},
     "windows: ",
     "21073",
     {"do: report windows", "do: report assets"},
     // The window chosen for the download is gone; the cover shows in one
     // of its own.
     {"^windows: $", "^windows: [^|]* - The Long Road$"},
     ""},
    {"ACoverTypeChosenWhileADvdCoverIsOnItsWayIsRefusedAndTheCoverLoadsAsAsked",
     "arrival_after_cover_type.png",
     {},
     {"do: menu mnu_mode_disc", "do: report items mnu_cover_templates"},
     "items: ",
     "21073",
     {"do: report windows", "do: report assets", "do: report state"},
     {"^windows: Cover 1 - The Long Road$"},
     "Download running: choose the cover type after it"},
};

class DownloadCrossingsTable : public DownloadCrossingsEndToEnd, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(DownloadCrossingsTable, TheCoverArrivesOnceAsAskedWhateverTheUserDidMeanwhile)
{
    const CrossingCase& c = GetParam();
    server->put(k_cover, titled_jpeg(QSize(1075, 725), "The Long Road", k_cover_colour, k_cover_colour));
    server->set_fault("hold", k_cover);
    const QString png = fresh_artifact("library", c.png);
    start(QStringList{
              // The start-up's note on the cover languages.
              "message: OK",
          } +
          c.before + download_steps("The Long Road") + QStringList{"do: wait-log 30 test: the server holds the cover"} +
          c.acts +
          QStringList{"do: wait-log 30 test: the server lets the cover go",
                      "do: wait-log 60 status: " + text(c.arrived)} +
          c.reports + QStringList{"do: grab " + png, "do: menu mnu_file_exit"});
    ASSERT_NO_FATAL_FAILURE(hold_cover_while_the_user_acts(c.acted));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    const QStringList windows = lines(log, "windows: ");
    ASSERT_EQ(windows.size(), c.windows.size()) << all;
    for (int i = 0; i < windows.size(); ++i)
        EXPECT_TRUE(QRegularExpression(c.windows[i]).match(windows[i]).hasMatch()) << c.windows[i].toStdString() << "\n"
                                                                                   << all;
    EXPECT_EQ(lines(log, "assets: "), QStringList{"assets: The Long Road/DVD Full Cover"}) << all;
    // A cover type chosen meanwhile was refused: it kept its mark.
    EXPECT_FALSE(lines(log, "items: ").value(0).contains("mnu_mode_disc=shown,checked")) << all;
    if (c.refused.isEmpty())
        EXPECT_EQ(lines(log, "log: ").filter("Download running: ").size(), 0) << all;
    else
        EXPECT_EQ(lines(log, "log: ").filter(c.refused).size(), 1) << all;
    // The cover is loaded from the file that came, once, and stays.
    const QString arrived = inst->covers_dir() + "/DVD/The_Long_Road_full.jpg";
    EXPECT_EQ(logged(log, text("21074") + " \"" + arrived + "\""), 1) << all;
    EXPECT_EQ(containing(log, "-cd.jpg").size(), 0) << all;
    EXPECT_EQ(containing(log, "Could not").size(), 0) << all;
    EXPECT_EQ(containing(log, text("21087")).size(), 0) << all;
    EXPECT_EQ(logged(log, text("21076") + " \"The Long Road\""), 1) << all;
    EXPECT_EQ(server->requests().filter(k_cover).size(), 1) << server->requests().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(arrived)) << all;
    // The cover shows, in its window.
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull()) << png.toStdString();
    EXPECT_GT(pixels_of(shot, k_cover_colour), 2000) << png.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Crossings, DownloadCrossingsTable, ::testing::ValuesIn(k_crossing_cases),
                         [](const ::testing::TestParamInfo<CrossingCase>& info) { return info.param.name; });

}  // namespace
