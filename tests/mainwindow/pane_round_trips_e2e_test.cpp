// The real jacketeer under a window manager (openbox on a virtual X display
// of 1600 x 1000): the panes and windows stay usable whichever way the user
// goes through them. The File Browser's lists after the options were saved,
// its file list after the pane was away, the panes and View items after a
// trip into the image editor and back, the windows after Help > Freshen was
// called off, the hidden Multi-Print cover window after a compare with Load
// Matches, and texts that must show whole (the count line, the title of the
// image editor's close question). Screenshots for a person to look at in
// the build folder's artifacts/panes.

#include "mainwindow/desktop_e2e.h"
#include "platform/program_clock.h"
#include "support/log_wait.h"
#include "support/pdf_tools.h"
#include "support/site_files.h"
#include "support/file_contents.h"
#include "support/whole_catalogue.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>

#include <string>

namespace {

class PaneRoundTrips : public DesktopEndToEnd {
protected:
    void SetUp() override
    {
        DesktopEndToEnd::SetUp();
        if (!inst)
            return;
        write_returning_user();
    }
};

// ---- The File Browser ----

TEST_F(PaneRoundTrips, FileBrowserListsAreUsableAfterTheOptionsWereSaved)
{
    // Options > Save & Exit lays the window out for the Download Module the
    // user has on; the File Browser chosen after it is the user's to use.
    write_user_settings("Downloads=True\r\nFile_Browser=False\r\n");
    const QStringList log =
        run({"do: await-size maximised", "do: menu mnu_tool_options", "do: on-modal press cmd_save 1",
             "do: menu mnu_view_browser", "do: report targets", "do: menu mnu_file_exit"});
    const QStringList targets = lines(log, "target: ");
    ASSERT_FALSE(targets.isEmpty()) << log.join('\n').toStdString();
    for (const char* list : {"Drive1", "Dir1", "File1"}) {
        EXPECT_FALSE(targets.filter(QRegularExpression(QStringLiteral("^target: widget:%1 ").arg(list))).isEmpty())
            << list << " cannot be used:\n"
            << targets.join('\n').toStdString();
    }
}

struct AwayRoad {
    const char* name;
    const char* away;  // the View item that takes the file list out of sight
};

class FileListAfterAway : public PaneRoundTrips, public ::testing::WithParamInterface<AwayRoad> {};

TEST_P(FileListAfterAway, ShowsTheFilesMadeWhileItWasAway)
{
    const AwayRoad& road = GetParam();
    write_user_settings("Downloads=False\r\nFile_Browser=True\r\n");
    start({"do: await-size maximised", "do: report files", "do: menu " + QString::fromLatin1(road.away),
           "do: mark away", "do: wait-log 60 written", "do: menu mnu_view_browser", "do: report files",
           "do: menu mnu_file_exit"});
    ASSERT_TRUE(inst->wait_for_log("mark: away", 60000)) << log_text();
    const QString first = lines("files: ").value(0);
    const QString folder = first.mid(QStringLiteral("files: ").size()).section(" : ", 0, 0);
    ASSERT_FALSE(folder.isEmpty()) << log_text();
    // The user saves a picture into the folder the list shows.
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 160));
    ASSERT_TRUE(picture.save(folder + "/Made Meanwhile.jpg", "JPEG")) << first.toStdString();
    tell_program("written");
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    ASSERT_EQ(program->exitCode(), 0) << log_text();
    const QStringList files = lines("files: ");
    ASSERT_EQ(files.size(), 2) << log_text();
    EXPECT_FALSE(files[0].contains("Made Meanwhile.jpg")) << log_text();
    EXPECT_TRUE(files[1].endsWith("Made Meanwhile.jpg") || files[1].contains("Made Meanwhile.jpg |")) << log_text();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FileListAfterAway,
                         ::testing::Values(AwayRoad{"pane_closed", "mnu_view_browser"},
                                           AwayRoad{"catalogue_face", "mnu_view_download"}),
                         [](const ::testing::TestParamInfo<AwayRoad>& info) { return std::string(info.param.name); });

// ---- The image editor and back ----

TEST_F(PaneRoundTrips, ImageToolRoundTripsLeaveThePanesAndTheViewItems)
{
    write_user_settings("Downloads=True\r\nFile_Browser=False\r\n");
    const QString shot = fresh_artifact("panes", "image_tool_round_trips.png");
    const QStringList report = {"do: report places", "do: report panes", "do: report items mnu_view"};
    QStringList script = {"do: await-size maximised"};
    script << report;
    for (int trip = 0; trip < 2; ++trip) {
        script << "do: menu mnu_view_imgtool"
               << "do: menu mnu_view_imgtool";
        script << report;
    }
    script << "do: grab screen " + shot << "do: menu mnu_file_exit";
    const QStringList log = run(script);
    const std::string all = log.join('\n').toStdString();
    const QStringList at = lines(log, "places: ");
    const QStringList panes = lines(log, "panes: ");
    const QStringList items = lines(log, "items: ");
    ASSERT_EQ(at.size(), 3) << all;
    ASSERT_EQ(panes.size(), 3) << all;
    ASSERT_EQ(items.size(), 3) << all;
    EXPECT_TRUE(at[0].contains(QRegularExpression(" side=\\d"))) << all;
    EXPECT_TRUE(items[0].contains("mnu_view_multiprint=shown ") || items[0].endsWith("mnu_view_multiprint=shown"))
        << all;
    for (int trip = 1; trip < 3; ++trip) {
        SCOPED_TRACE(trip);
        EXPECT_EQ(at[trip], at[0]);
        EXPECT_EQ(panes[trip], panes[0]);
        EXPECT_EQ(items[trip], items[0]);
    }
    // The bottom panes reach the side pane: no strip of nothing between.
    const QHash<QString, QRect> p = places(at[2]);
    EXPECT_LE(p.value("side").left() - p.value("assets").right(), 40) << at[2].toStdString();

    // The next start shows them as the user left them.
    const QStringList next = run({"do: await-size maximised", "do: report panes", "do: menu mnu_file_exit"});
    EXPECT_EQ(lines(next, "panes: ").value(0), panes[0]) << next.join('\n').toStdString();
    EXPECT_FALSE(QImage(shot).isNull()) << shot.toStdString();
}

// ---- Help > Freshen called off ----

// A changed picture in the image editor, by a stroke of the pen.
QStringList changed_picture()
{
    return {"new_image: Custom 400 300 White", "do: menu mnu_file_new_imgtool", "do: press LeftBar/Cmd 1",
            "do: mouse press 20 20",           "do: mouse move 60 40",          "do: mouse release 60 40"};
}

struct CalledOff {
    const char* name;
    QStringList answers;  // to the questions Help > Freshen asks, then File > Exit's
    QStringList windows;  // opened after the first cover window, before Help > Freshen
};

class FreshenCalledOff : public PaneRoundTrips, public ::testing::WithParamInterface<CalledOff> {};

TEST_P(FreshenCalledOff, LeavesEveryWindowOpen)
{
    const CalledOff& c = GetParam();
    write_user_settings("Downloads=False\r\nFile_Browser=False\r\n");
    QStringList script = c.answers;
    script << "do: await-size maximised"
           << "do: menu mnu_file_new_cover";
    script << c.windows;
    script << "do: menu mnu_file_new_cover"
           << "do: report windows"
           << "do: menu mnu_help_freshen"
           << "do: report windows"
           << "do: menu mnu_file_exit";
    const QStringList log = run(script);
    const std::string all = log.join('\n').toStdString();
    const QStringList windows = lines(log, "windows: ");
    ASSERT_EQ(windows.size(), 2) << all;
    ASSERT_GE(index_of_prefix(log, "freshen: not started"), 0) << all;
    // Nothing closed: the user called it all off.
    EXPECT_EQ(windows[1], windows[0]) << all;
    EXPECT_EQ(log.indexOf("start: freshen"), -1) << all;
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FreshenCalledOff,
                         ::testing::Values(CalledOff{"cancel", {"message: Cancel", "message: No"}, changed_picture()},
                                           // Two changed pictures: the first may go, the second
                                           // is kept.
                                           CalledOff{"second_kept",
                                                     {"message: No", "message: Cancel", "message: No", "message: No"},
                                                     changed_picture() + changed_picture()}),
                         [](const ::testing::TestParamInfo<CalledOff>& info) { return std::string(info.param.name); });

// ---- Covers Needed: Compare with Load Matches ----

TEST_F(PaneRoundTrips, CompareWithLoadMatchesKeepsTheMultiPrintCoverWindowHidden)
{
    write_user_settings("Downloads=False\r\nFile_Browser=False\r\n");
    const QString zcn = inst->root() + "/wanted.zcn";
    write_bytes(zcn, "1,The Long Road,False\r\n2,Zardoz,False\r\n");
    const QString shot = fresh_artifact("panes", "compare_load_matches.png");
    const QStringList log = run({
        "do: await-size maximised",
        "do: menu mnu_tool_cneeded",
        "do: needed menu mnu_open",
        "open: " + zcn,
        "do: needed tick chk_method 1",
        "do: press cmd_compare",
        "do: report windows",
        "do: report targets",
        "do: grab screen " + shot,
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    const QString windows = lines(log, "windows: ").value(0);
    // The matches are in the multi job window, which shows; the cover
    // window that prints them stays out of sight.
    EXPECT_FALSE(lines(log, "target: window:").filter("Multi").isEmpty()) << all;
    EXPECT_FALSE(windows.contains("Muliti-Print")) << all;
    EXPECT_FALSE(QImage(shot).isNull()) << shot.toStdString();
}

// ---- Texts shown whole ----

struct CountRoad {
    const char* name;
    QStringList steps;
};

class CountLine : public PaneRoundTrips, public ::testing::WithParamInterface<CountRoad> {};

TEST_P(CountLine, ShowsItsWholeText)
{
    const CountRoad& road = GetParam();
    write_user_settings("Downloads=True\r\nFile_Browser=False\r\n");
    // A catalogue of a good size: counts of four digits.
    QByteArray titles;
    for (int i = 0; i < 1250; ++i)
        titles += "Title_" + QByteArray::number(1000 + i) + "_full.jpg\r\n";
    write_bytes(inst->program_dir() + "/cover_list.dat", whole_catalogue(titles));
    const QString shot = fresh_artifact("panes", QStringLiteral("count_%1.png").arg(road.name));
    QStringList script = {"do: await-size maximised", "do: report count"};
    for (const QString& step : road.steps)
        script << "do: " + step;
    script << "do: report count"
           << "do: grab screen " + shot << "do: menu mnu_file_exit";
    const QStringList log = run(script);
    const std::string all = log.join('\n').toStdString();
    const QStringList counts = lines(log, "count: ");
    ASSERT_EQ(counts.size(), 2) << all;
    // The line as the catalogue gave it at start: the total and the section.
    const QString given = counts[0].section(" | painted=", 0, 0);
    ASSERT_TRUE(given.contains("Covers in Section")) << all;
    for (const QString& count : counts) {
        SCOPED_TRACE(count.toStdString());
        EXPECT_TRUE(count.startsWith(given + " | painted=")) << all;
        EXPECT_TRUE(count.endsWith(" | shown"));
        // Painted on one line, or on two (the log writes the line break as
        // "\n"), never shortened.
        const QString painted = count.section(" | painted=", 1).section(" | ", 0, 0);
        EXPECT_FALSE(painted.contains(QChar(0x2026)));
        if (!painted.isEmpty())
            EXPECT_EQ(painted.split("\\n").join(' ').simplified(), given.section("count: ", 1).simplified());
    }
    EXPECT_FALSE(QImage(shot).isNull()) << shot.toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, CountLine,
                         ::testing::Values(CountRoad{"at_start", {}},
                                           CountRoad{"file_browser_and_back",
                                                     {"menu mnu_view_browser", "menu mnu_view_download"}},
                                           // Options saved while the File Browser shows.
                                           CountRoad{"options_in_file_browser_and_back",
                                                     {"menu mnu_view_browser", "menu mnu_tool_options",
                                                      "on-modal press cmd_save 1", "menu mnu_view_download"}},
                                           // A multi-print of local files, ended.
                                           CountRoad{"multi_print_of_files_and_back",
                                                     {"menu mnu_view_browser", "menu mnu_view_multiprint",
                                                      "menu mnu_view_multiprint", "menu mnu_view_download"}}),
                         [](const ::testing::TestParamInfo<CountRoad>& info) { return std::string(info.param.name); });

TEST_F(PaneRoundTrips, ChangedPictureQuestionShowsItsWholeTitle)
{
    // The real message box under the window manager, which puts its title
    // in the frame's title bar: a box narrower than the title makes the
    // window manager cut it.
    inst->set_environment("JACKETEER_REAL_DIALOGS", "1");
    write_user_settings("Downloads=False\r\nFile_Browser=False\r\n");
    // The question names the new picture in its title.
    const QString title = "Untitled 1 - The image has been changed";
    const QString shot = fresh_artifact("panes", "changed_picture_question.png");
    start({
        "do: await-size maximised",
        "new_image: Custom 400 300 White",
        "do: menu mnu_file_new_imgtool",
        "do: press LeftBar/Cmd 1",
        "do: mouse press 20 20",
        "do: mouse move 60 40",
        "do: mouse release 60 40",
        "do: menu mnu_file_close",
        "do: mark asking",
        "do: wait-log 60 measured",
        "do: grab screen " + shot,
        "do: answer-message No",
        "do: menu mnu_file_exit",
    });
    ASSERT_TRUE(inst->wait_for_log("mark: asking", 60000)) << log_text();
    const QString id = window_named(title, 30000);
    ASSERT_FALSE(id.isEmpty()) << log_text();
    const QRect inner = x_window_rect(display->display(), id);
    tell_program("measured");
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
    EXPECT_FALSE(lines("answered: message No").isEmpty()) << log_text();
    // The title bar's font (openbox's own: sans, 8 points, bold; measured
    // here through Qt, whose text is narrower than the window manager's by
    // up to a fifth) and, beside the title, the window's icon and its three
    // buttons with their padding. The box that had its title cut was 278
    // pixels wide, this asks for some 320.
    QFont font(QStringLiteral("sans"));
    font.setPointSize(8);
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(title) * 6 / 5 + 4 * 22 + 16;
    EXPECT_GE(inner.width(), needed) << "the box is " << inner.width() << " wide; see " << shot.toStdString();
}

}  // namespace

namespace {

// ---- The catalogue face after the options ----

struct FaceRoad {
    const char* name;
    QStringList steps;  // what comes before the options are saved, and after
};

class CatalogueFaceAfterOptions : public PaneRoundTrips, public ::testing::WithParamInterface<FaceRoad> {};

// The Download Module ticked shows its whole catalogue face, whatever the
// road went through: the count, the section box, the titles and the
// Download button, each a place the user can reach.
TEST_P(CatalogueFaceAfterOptions, ShowsTheCountTheSectionTheTitlesAndTheButton)
{
    const FaceRoad& road = GetParam();
    write_user_settings("Downloads=True\r\nFile_Browser=False\r\n");
    const QString shot = fresh_artifact("panes", QString("catalogue_face_%1.png").arg(road.name));
    QStringList script = {"do: await-size maximised"};
    script << road.steps << "do: report items mnu_view"
           << "do: report count"
           << "do: report section"
           << "do: report targets"
           << "do: grab screen " + shot << "do: menu mnu_file_exit";
    const QStringList log = run(script);
    const std::string all = log.join('\n').toStdString();
    ASSERT_EQ(lines(log, "items: ").size(), 1) << all;
    ASSERT_TRUE(lines(log, "items: ")[0].contains("mnu_view_download=shown,checked")) << all;
    const QString count = lines(log, "count: ").value(0);
    EXPECT_TRUE(count.endsWith("| shown")) << all;
    EXPECT_FALSE(count.startsWith("count:  |")) << all;
    EXPECT_EQ(lines(log, "section: ").value(0), "section: section Complete List") << all;
    const QStringList targets = lines(log, "target: ");
    for (const char* control : {"lst_covers", "cmb_letter", "cmd_download"})
        EXPECT_FALSE(targets.filter(QRegularExpression(QStringLiteral("^target: widget:%1 ").arg(control))).isEmpty())
            << control << " cannot be used:\n"
            << all;
    EXPECT_FALSE(QImage(shot).isNull()) << shot.toStdString();
}

const QStringList k_options_saved = {"do: menu mnu_tool_options", "do: on-modal press cmd_save 1"};

INSTANTIATE_TEST_SUITE_P(
    Roads, CatalogueFaceAfterOptions,
    ::testing::Values(FaceRoad{"image_tool", QStringList{"do: menu mnu_view_imgtool"} + k_options_saved +
                                                 QStringList{"do: menu mnu_view_imgtool"}},
                      FaceRoad{"text_cover", QStringList{"do: menu mnu_file_new_cover", "do: menu mnu_mode_dvd_txt"} +
                                                 k_options_saved}),
    [](const ::testing::TestParamInfo<FaceRoad>& info) { return std::string(info.param.name); });

// ---- Pane sizes ----

// The log pane's width on the screen, from a "places: " line.
int logs_width(const QString& places_line)
{
    static const QRegularExpression logs(QStringLiteral(" logs=-?\\d+,-?\\d+,(\\d+)x"));
    return logs.match(places_line).captured(1).toInt();
}

// The Download Module switched off and on, again and again, gives the log
// pane back the width it had: the side pane coming and going changes no
// size the user gave. The sizes saved at exit are those he gave.
TEST_F(PaneRoundTrips, DownloadModuleOffAndOnKeepsTheLogPaneWidth)
{
    write_user_settings("Downloads=True\r\nFile_Browser=False\r\n");
    const QString shot = fresh_artifact("panes", "download_module_off_on.png");
    QStringList script = {"do: await-size maximised", "do: report places", "do: report panes"};
    for (int trip = 0; trip < 4; ++trip)
        script << "do: menu mnu_view_download"
               << "do: menu mnu_view_download"
               << "do: report places";
    script << "do: report panes"
           << "do: grab screen " + shot << "do: menu mnu_file_exit";
    const QStringList log = run(script);
    const std::string all = log.join('\n').toStdString();
    const QStringList at = lines(log, "places: ");
    ASSERT_EQ(at.size(), 5) << all;
    ASSERT_GT(logs_width(at[0]), 100) << all;
    for (int trip = 1; trip < at.size(); ++trip)
        EXPECT_EQ(logs_width(at[trip]), logs_width(at[0])) << "trip " << trip << "\n" << all;
    const QStringList panes = lines(log, "panes: ");
    ASSERT_EQ(panes.size(), 2) << all;
    EXPECT_EQ(panes[1], panes[0]) << all;

    const QStringList next = run({"do: await-size maximised", "do: report places", "do: menu mnu_file_exit"});
    EXPECT_EQ(logs_width(lines(next, "places: ").value(0)), logs_width(at[0])) << next.join('\n').toStdString();
    EXPECT_FALSE(QImage(shot).isNull()) << shot.toStdString();
}

// Left in the image editor with the Download Module opened beside it, start
// after start: the panes come back as the first start showed them, the
// saved sizes stay the same, and the bottom panes reach the bottom pane's
// right edge, with no strip of nothing.
TEST_F(PaneRoundTrips, StartsInTheImageEditorKeepThePaneSizes)
{
    write_user_settings("Downloads=True\r\nFile_Browser=False\r\nImgTool=True\r\n");
    QStringList places_seen;
    QStringList panes_seen;
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        const QString shot = fresh_artifact("panes", QString("image_editor_start_%1.png").arg(start));
        const QStringList log =
            run({"do: await-size maximised", "do: report places", "do: grab screen " + shot + ".start.png",
                 "do: menu mnu_view_download", "do: report places", "do: report panes", "do: grab screen " + shot,
                 "do: menu mnu_file_exit"});
        const std::string all = log.join('\n').toStdString();
        ASSERT_EQ(lines(log, "places: ").size(), 2) << all;
        places_seen << lines(log, "places: ")[1];
        panes_seen << lines(log, "panes: ").value(0);
        const QHash<QString, QRect> p = places(places_seen.last());
        EXPECT_LE(p.value("bottom").right() - p.value("assets").right(), 10) << all;
        EXPECT_FALSE(QImage(shot).isNull()) << shot.toStdString();
    }
    for (int start = 1; start < places_seen.size(); ++start) {
        EXPECT_EQ(logs_width(places_seen[start]), logs_width(places_seen[0])) << places_seen.join('\n').toStdString();
        EXPECT_EQ(panes_seen[start], panes_seen[0]);
    }
}

}  // namespace
