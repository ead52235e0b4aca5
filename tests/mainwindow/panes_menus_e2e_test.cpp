// The real jacketeer under a window manager (openbox on a virtual X display
// of 1600 x 1000): the catalogue side pane switched on and off while the
// program runs, in several orders, leaves every bottom pane beside it inside
// the window, and the Cover Templates menu in the menu bar, as a start with
// the pane already open does; a print list named with "/p" on the command
// line works in its own mode for that run, and the next start opens the
// Download Module pane the user had open. The screen is grabbed after each
// order for a person to look at (artifacts/modes).

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "mainwindow/desktop_e2e.h"
#include "platform/program_clock.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/program_state.h"
#include "support/site_files.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <string>

namespace {

class PanesAndMenus : public DesktopEndToEnd {
protected:
    void SetUp() override
    {
        DesktopEndToEnd::SetUp();
        if (!inst)
            return;
        // A user who has run this version before.
        write_returning_user();
    }
};

struct SwitchOrder {
    const char* name;
    QStringList items;  // View items picked in this order
};

class SidePaneSwitches : public PanesAndMenus, public ::testing::WithParamInterface<SwitchOrder> {};

TEST_P(SidePaneSwitches, BottomPanesStayBesideTheSidePaneAndCoverTemplatesStays)
{
    const SwitchOrder& c = GetParam();
    write_user_settings("Downloads=False\r\nFile_Browser=False\r\n");
    const QString shot = fresh_artifact("modes", QStringLiteral("%1.png").arg(c.name));
    QStringList script = {"do: await-size maximised"};
    for (const QString& name : c.items)
        script << "do: menu " + name << "do: report places"
               << "do: report menus";
    script << "do: grab screen " + shot << "do: menu mnu_file_exit";
    const QStringList log = run(script);
    const std::string all = log.join('\n').toStdString();
    ASSERT_FALSE(lines(log, "await-size: ").value(0).contains("timeout")) << all;

    const QStringList at = lines(log, "places: ");
    const QStringList menus = lines(log, "menus: ");
    ASSERT_EQ(at.size(), c.items.size()) << all;
    ASSERT_EQ(menus.size(), c.items.size()) << all;
    for (int i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(at[i].toStdString());
        const QHash<QString, QRect> p = places(at[i]);
        const QRect window = p.value("window");
        const QRect side = p.value("side");
        // Every bottom pane inside the window and clear of the side pane,
        // the assets pane (the last) whole with its Status column.
        for (const char* name : {"bottom", "logs", "preview", "assets"}) {
            const QRect r = p.value(name);
            ASSERT_FALSE(r.isEmpty()) << name;
            EXPECT_TRUE(window.contains(r)) << name;
            if (!side.isEmpty())
                EXPECT_LT(r.right(), side.left()) << name << " reaches under the side pane";
        }
        const QRect bottom = p.value("bottom");
        EXPECT_LE(p.value("assets").right(), bottom.right()) << "the assets pane is cut off";
        // Cover work: the cover types stay to be chosen whatever the side
        // pane shows.
        EXPECT_TRUE(menus[i].split(' ').contains("mnu_cover_templates")) << menus[i].toStdString();
    }
    // The screen: the side pane's left edge is where the assets list's white
    // ground ends.
    const QImage screen = QImage(shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(screen.isNull()) << shot.toStdString();
    const QHash<QString, QRect> last = places(at.last());
    if (!last.value("side").isEmpty()) {
        const QRect assets = last.value("assets");
        const int y = assets.bottom() - 24;
        int white_end = -1;
        for (int x = assets.left(); x < screen.width(); ++x)
            if (screen.pixel(x, y) == qRgb(255, 255, 255))
                white_end = x;
            else if (white_end >= 0 && x > white_end + 40)
                break;
        EXPECT_GT(white_end, assets.left()) << shot.toStdString();
        EXPECT_LT(white_end, last.value("side").left()) << shot.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowManager, SidePaneSwitches,
    ::testing::Values(SwitchOrder{"download_on", {"mnu_view_download"}},
                      SwitchOrder{"browser_then_download", {"mnu_view_browser", "mnu_view_download"}},
                      SwitchOrder{"download_off_and_on",
                                  {"mnu_view_download", "mnu_view_download", "mnu_view_download"}},
                      SwitchOrder{"download_then_browser", {"mnu_view_download", "mnu_view_browser"}}),
    [](const ::testing::TestParamInfo<SwitchOrder>& info) { return std::string(info.param.name); });

TEST_F(PanesAndMenus, PrintListOnTheCommandLineLeavesTheDownloadModuleForTheNextStart)
{
    write_user_settings("Downloads=True\r\nCMD_Close_Print_Success=False\r\n");
    // A list of the user's own picture files: a print of local files.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor(90, 90, 90));
    const QString file = inst->root() + "/Night Train.jpg";
    ASSERT_TRUE(picture.save(file, "JPEG"));
    const QString list = inst->root() + "/list.zpl";
    QFile out(list);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.toUtf8() + "\r\n");
    out.close();

    // The run of the list: it opens in the Multi-Print of local files; the
    // print is declined and the user ends the program.
    ASSERT_EQ(run_code({"message: No", "message: No", "message: No", "message: OK", "message: OK", "do: report panes",
                        "do: menu mnu_file_exit"},
                       {"/p", list}),
              0)
        << log_text();
    ASSERT_GE(index_of_prefix(inst->log_lines(), "open-file: " + list), 0) << log_text();

    // The next start: the Download Module as the user had it, its pane open
    // with the catalogue, and no batch left over from the list.
    const QStringList log =
        run({"do: report panes", "do: report windows", "do: report menus", "do: menu mnu_file_exit"});
    const std::string all = log.join('\n').toStdString();
    EXPECT_TRUE(lines(log, "panes: ").value(0).contains("side_pane=shown")) << all;
    EXPECT_EQ(lines(log, "windows: ").value(0), "windows: ") << all;
    EXPECT_TRUE(lines(log, "menus: ").value(0).split(' ').contains("mnu_cover_templates")) << all;
}

// The batch modes when a module is switched under them: the Download Module
// chosen during Multi-Upload, or switched off during Multi-Download and
// Multi-Print. The View menu shows the batch item still ticked, lets the
// user choose it, and choosing it ends the batch mode.
TEST_F(PanesAndMenus, TickedBatchModeStaysChoosableAfterAModuleSwitch)
{
    struct Case {
        const char* name;
        QStringList items;  // View items picked in this order
        QString batch;
    } cases[] = {
        {"Download Covers during Multi-Upload", {"mnu_view_multiupload", "mnu_view_download"}, "mnu_view_multiupload"},
        {"Download Covers off during Multi-Download",
         {"mnu_view_download", "mnu_view_multidownload", "mnu_view_download"},
         "mnu_view_multidownload"},
        {"Download Covers off during Multi-Print",
         {"mnu_view_download", "mnu_view_multiprint", "mnu_view_download"},
         "mnu_view_multiprint"},
    };
    // The state of one item in an "items: mnu_view ..." line.
    const auto state_of = [](const QString& items_line, const QString& name) {
        for (const QString& word : items_line.split(' '))
            if (word.startsWith(name + "="))
                return word.section('=', 1);
        return QString("absent");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_user_settings("");
        QStringList script;
        for (const QString& item : c.items)
            script << "do: menu " + item;
        // The View menu as the user finds it, for a person to look at.
        const QString shot = fresh_artifact("modes", QString("ticked_%1.png").arg(&c - cases));
        script << "do: grab-menu mnu_view " + shot << "do: report items mnu_view"
               << "do: menu " + c.batch << "do: report items mnu_view"
               << "do: report windows"
               << "do: menu mnu_file_exit";
        const QStringList log = run(script);
        const std::string all = log.join('\n').toStdString();
        const QStringList items = lines(log, "items: ");
        ASSERT_EQ(items.size(), 2) << all;
        EXPECT_EQ(state_of(items[0], c.batch), "shown,checked") << all;
        EXPECT_FALSE(state_of(items[1], c.batch).contains("checked")) << all;
        // The multi job window ("Multi") has closed.
        EXPECT_FALSE(lines(log, "windows: ").value(0).mid(9).split(" | ").contains("Multi")) << all;
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

}  // namespace
