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

// A covers folder as a real home has it: a long user name, a folder in
// Pictures.
const char* const k_long_covers_folder = "/home/alexandra.konstantinopoulou/Pictures/Jacketeer Covers/DVD and XBOX/";

// The steps of the walk: what opens the windows, then the walk of what shows.
// Pictures of the screen at some steps go to shots (the step's name, then
// the file).
QStringList width_walk_script(const QString& screenshot, const QString& shots)
{
    const auto shot = [&shots](const QString& step) {
        return QString("do: grab screen %1/text_widths_%2.png").arg(shots, step);
    };
    QStringList script = {
        "do: report widths main",           "do: menu mnu_view_download",  "do: choose cmb_type XBOX",
        "do: report widths side-pane-xbox", shot("side-pane-xbox"),        "do: choose cmb_type PSX",
        "do: report widths side-pane-psx",  "do: menu mnu_file_new_cover", "do: report widths cover",
    };
    for (const char* mode : {"mnu_mode_jewel", "mnu_mode_disc", "mnu_mode_dvd_full", "mnu_mode_vhs_full",
                             "mnu_mode_mini_case", "mnu_mode_zip_case"})
        script << QString("do: menu %1").arg(mode) << QString("do: report widths %1").arg(mode);
    script << "do: menu mnu_file_new_imgtool"
           << "do: report widths image";
    for (const char* multi : {"mnu_view_multidownload", "mnu_view_multiprint", "mnu_view_multiupload"})
        script << QString("do: menu %1").arg(multi) << QString("do: report widths %1").arg(multi);
    script << "do: menu mnu_tool_options";
    for (int tab = 0; tab < 8; ++tab)
        script << QString("do: on-modal tab %1").arg(tab) << QString("do: report widths options-tab%1").arg(tab);
    script << "do: on-modal tab 5"
           << "do: on-modal check chk_cover_path on"
           << QString("do: on-modal text txt_coverpath %1").arg(k_long_covers_folder)
           << "do: report widths options-long-folder" << shot("options-long-folder") << "do: on-modal press cmd_save 0"
           << "do: menu mnu_tool_assoc";
    for (int tab = 0; tab < 3; ++tab)
        script << QString("do: on-modal tab %1").arg(tab)
               << QString("do: report widths file-association-tab%1").arg(tab);
    script << shot("file-association") << "do: on-modal close"
           << "do: menu mnu_tool_search"
           << "do: report widths search";
    // The history and statistics windows are answered from the script while
    // they show: the walk is one of the answers ("close" ends each window).
    for (const char* history : {"mnu_view_history_download", "mnu_view_history_print", "mnu_view_history_upload"})
        script << QString("history_viewer: report widths %1").arg(history) << "history_viewer: close"
               << QString("do: menu %1").arg(history);
    script << "usage_stats: report widths statistics"
           << "do: menu mnu_view_usage"
           << "do: menu mnu_tool_cneeded"
           << "do: report widths covers-needed" << shot("covers-needed") << "do: menu mnu_help_about"
           << "do: report widths about" << shot("about") << "do: on-modal close"
           << "do: menu mnu_file_close_all"
           << "do: menu mnu_file_new_cover"
           << "do: report widths cover-alone"
           << "do: language-chooser"
           << "do: report widths language" << shot("language") << "do: on-modal press cmd_save"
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
    // The catalogue as large as a real one: ten thousand XBOX titles, a
    // thousand of them in section "A", so the count line is as long as a
    // user's.
    QFile fixture(test_data("catalogue/cover_list.dat"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray catalogue = fixture.readAll();
    QByteArray xbox = "[XBOX]\r\n";
    for (int i = 0; i < 10250; ++i)
        xbox += (i < 1048 ? "A_Game_" : "Game_") + QByteArray::number(i) + "_full.jpg\r\n";
    ASSERT_TRUE(catalogue.contains("[XBOX]\r\n"));
    catalogue.replace("[XBOX]\r\n", xbox);
    QFile list(inst.program_dir() + "/cover_list.dat");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(catalogue);
    list.close();
    // The first start sets the installation up.
    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0);
    QFile::remove(inst.log_path());

    QDir().mkpath(QString(JK_BINARY_DIR) + "/artifacts");
    const QString png = QString(JK_BINARY_DIR) + "/artifacts/text_widths_" + size + ".png";
    QFile::remove(png);
    const QString shots = QString(JK_BINARY_DIR) + "/artifacts/" + size;
    QDir().mkpath(shots);
    inst.set_script(width_walk_script(png, shots));
    // A picture named on the command line opens in the image mode.
    QDir().mkpath(inst.root() + "/Pictures");
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(inst.root() + "/Pictures/holiday.jpg", "JPEG"));
    ASSERT_EQ(inst.run("jacketeer", {inst.root() + "/Pictures/holiday.jpg"}), 0)
        << inst.log_lines().join('\n').toStdString();
    const QStringList log = inst.log_lines();
    const std::string all = log.join('\n').toStdString();
    // The whole log beside the pictures, for a person to read.
    QFile kept(shots + "/text_widths.log");
    if (kept.open(QIODevice::WriteOnly))
        kept.write(log.join('\n').toUtf8());

    // Every step ran and was walked on the screen asked for.
    EXPECT_EQ(lines_with_prefix(log, "do: "), QStringList{}) << all;
    const QStringList walks = lines_with_prefix(log, "widths: ").filter(" screen=");
    EXPECT_EQ(walks.size(), width_walk_script(png, shots).filter("report widths").size()) << all;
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
