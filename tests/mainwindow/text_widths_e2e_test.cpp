// Every label, button and status bar panel of the windows and dialogs the
// real jacketeer opens, on a small and a large virtual screen at the
// program's default font: the walk ("report widths") lists each whose text
// is wider than the place it is given. The windows are walked as they show
// on the X display, after the menu item or button that opens them.

#include "support/installation.h"
#include "support/log_wait.h"
#include "support/temp_root.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

struct WidthScreen {
    const char* size;
};

class TextWidthsOnScreen : public ::testing::TestWithParam<WidthScreen> {};

// The steps of the walk: what opens the windows, then the walk of what shows.
QStringList width_walk_script(const QString& screenshot)
{
    QStringList script = {
        "do: report widths main",           "do: menu mnu_view_download", "do: choose cmb_type XBOX",
        "do: report widths side-pane-xbox", "do: choose cmb_type PSX",    "do: report widths side-pane-psx",
        "do: menu mnu_file_new_cover",      "do: report widths cover",
    };
    for (const char* mode : {"mnu_mode_jewel", "mnu_mode_disc", "mnu_mode_dvd_full", "mnu_mode_vhs_full",
                             "mnu_mode_mini_case", "mnu_mode_zip_case"})
        script << QString("do: menu %1").arg(mode) << QString("do: report widths %1").arg(mode);
    script << "do: menu mnu_file_new_imgtool"
           << "do: report widths image"
           << "do: menu mnu_view_multidownload"
           << "do: report widths multi"
           << "do: menu mnu_tool_options";
    for (int tab = 0; tab < 8; ++tab)
        script << QString("do: on-modal tab %1").arg(tab) << QString("do: report widths options-tab%1").arg(tab);
    script << "do: on-modal press cmd_save 0"
           << "do: menu mnu_tool_assoc"
           << "do: report widths file-association"
           << "do: on-modal close"
           << "do: menu mnu_tool_search"
           << "do: report widths search"
           << "do: menu mnu_view_history"
           << "do: report widths history"
           << "do: grab screen " + screenshot << "do: menu mnu_file_exit";
    return script;
}

TEST_P(TextWidthsOnScreen, EveryTextFitsItsPlace)
{
    const QString size = GetParam().size;
    auto display = XvfbDisplay::for_test(XvfbDisplay::WhenMissing::skip, {"-screen", "0", size + "x24"});
    if (!display)
        return;
    Installation inst;
    inst.use_display(display->display());
    QFile::copy(test_data("catalogue/cover_list.dat"), inst.program_dir() + "/cover_list.dat");
    // The first start sets the installation up.
    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0);
    QFile::remove(inst.log_path());

    QDir().mkpath(QString(JK_BINARY_DIR) + "/artifacts");
    const QString png = QString(JK_BINARY_DIR) + "/artifacts/text_widths_" + size + ".png";
    QFile::remove(png);
    inst.set_script(width_walk_script(png));
    // A picture named on the command line opens in the image mode.
    QDir().mkpath(inst.root() + "/Pictures");
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(inst.root() + "/Pictures/holiday.jpg", "JPEG"));
    ASSERT_EQ(inst.run("jacketeer", {inst.root() + "/Pictures/holiday.jpg"}), 0)
        << inst.log_lines().join('\n').toStdString();
    const QStringList log = inst.log_lines();
    const std::string all = log.join('\n').toStdString();

    // Every step ran and was walked on the screen asked for.
    EXPECT_EQ(lines_with_prefix(log, "do: "), QStringList{}) << all;
    const QStringList walks = lines_with_prefix(log, "widths: ").filter(" screen=");
    EXPECT_EQ(walks.size(), width_walk_script(png).filter("report widths").size()) << all;
    for (const QString& walk : walks)
        EXPECT_TRUE(walk.contains(" screen=" + size + " ")) << walk.toStdString();

    // Window | object | text | needed and given width in pixels.
    const QStringList cut = lines_with_prefix(log, "width: ");
    EXPECT_EQ(cut, QStringList{}) << cut.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, TextWidthsOnScreen,
                         ::testing::Values(WidthScreen{"1024x768"}, WidthScreen{"1600x1000"}),
                         [](const auto& info) { return std::string(info.param.size); });

}  // namespace
