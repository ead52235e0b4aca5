// The image editor's windows as a user brings them up, on a small and a
// large virtual screen at the program's default font: the real jacketeer in
// image mode with a picture named on its command line and opened through
// File > Open in Editor, each tool's option bar, the text bar with a long
// font name and style picked from its lists, the colour picker, the Image
// and Filter dialogs and File > New > Cover in ImgTool. After each step the
// walk ("report widths") lists every label, button, check box, list box and
// text box whose text is wider than the place it is given; a place whose
// width is fixed shows its text cut with "…" and the whole text in its
// tooltip; the status panel shows its line whole where the bar has room.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

struct WidthScreen {
    const char* size;
};

class EditorTextWidths : public EditorEndToEnd, public ::testing::WithParamInterface<WidthScreen> {};

// What opens each window and bar, a walk after each; the dialogs' walks run
// inside them as they show ("dialog_widths:" answers, in the order the
// dialogs open) and each dialog then ends as by Cancel.
QStringList editor_walk(const QString& picture, const QString& text_bar_shot, const QString& screenshot)
{
    QStringList steps = {
        // The version check writes "Ready" into the status panel once the
        // companions have recorded themselves: after it, the panel keeps
        // the image window's line.
        "do: wait-log 60 version-check: off",
        "open: " + picture,
        "do: menu mnu_file_open_in_editor",
        "do: report image",
        "do: report status-panel",
        "do: report widths image-mode",
    };
    for (int tool = 0; tool < 14; ++tool)
        steps << QString("do: press LeftBar/Cmd %1").arg(tool) << QString("do: report widths tool-%1").arg(tool);
    // The text bar: the font list open, then a long name and style picked.
    steps << "do: press LeftBar/Cmd 12"
          << "do: press CmdFont"
          << "do: report widths font-list"
          << "do: pick-row frm_img_fonts DejaVu Sans Mono"
          << "do: press CmdFontStyle"
          << "do: report widths font-style-list"
          << "do: pick-row frm_img_font_style Bold Italic"
          << "do: report widths text-bar-picked"
          << "do: grab screen " + text_bar_shot;
    // The colour picker from the colour pane's background box.
    steps << "dialog_widths: color-picker"
          << "do: press ColorsBg/SelColor 1";
    for (const char* menu : {"mnu_image_brightness", "mnu_image_colorize", "mnu_image_resize", "mnu_image_canvas",
                             "mnu_image_rotate", "mnu_image_border", "mnu_filter_autobrightness", "mnu_filter_emboss",
                             "mnu_filter_redeye_reduction", "mnu_file_new_imgtool"})
        steps << QString("dialog_widths: %1").arg(menu) << QString("do: menu %1").arg(menu);
    steps << "do: report widths after-dialogs"
          << "do: grab screen " + screenshot;
    // A cover window writes its own line into the status panel.
    steps << "do: menu mnu_file_new_cover"
          << "do: report status-panel"
          << "do: menu mnu_file_exit";
    return steps;
}

TEST_P(EditorTextWidths, EveryBarAndDialogShowsItsWholeText)
{
    const QString size = GetParam().size;
    // This test's own screen size in place of the fixture's.
    display = XvfbDisplay::for_test(XvfbDisplay::WhenMissing::skip, {"-screen", "0", size + "x24"});
    if (!display)
        GTEST_SKIP() << "no Xvfb";
    inst->use_display(display->display());

    // In a folder whose name alone is wider than the status panel's fixed
    // place, wherever the test's folder lies.
    const QString folder = inst->root() + "/Pictures/Summer holidays in the mountains with the whole family";
    QDir().mkpath(folder);
    const QString picture = folder + "/holiday.jpg";
    QImage holiday(320, 240, QImage::Format_RGB32);
    holiday.fill(QColor(200, 120, 40));
    ASSERT_TRUE(holiday.save(picture, "JPEG"));
    const QString shot = fresh_artifact("editor", "editor_text_widths_" + size + ".png");
    const QString text_bar_shot = fresh_artifact("editor", "editor_text_widths_text_bar_" + size + ".png");

    // Image mode at the start, the picture named on the command line.
    write_editor_settings({.image_tool = ImageTool::at_start, .catalogue_current = true});
    const QStringList steps = editor_walk(picture, text_bar_shot, shot);
    const QStringList log = run(steps, {picture});
    const std::string all = log.join('\n').toStdString();

    // Every step ran; the picture is in its image window.
    EXPECT_EQ(lines_with_prefix(log, "do: "), QStringList{}) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
    EXPECT_GE(index_of_prefix(log, "image: " + picture + " - 100% | 320x240 | "), 0) << all;
    // Each walk ran, on the screen asked for: the bars' and the dialogs'.
    const QStringList walks = lines_with_prefix(log, "widths: ").filter(" screen=");
    EXPECT_EQ(walks.size(), steps.filter("report widths").size() + steps.filter("dialog_widths:").size()) << all;
    for (const QString& walk : walks)
        EXPECT_TRUE(walk.contains(" screen=" + size + " ")) << walk.toStdString();

    // Window | object | text | needed and given width in pixels.
    const QStringList cut = lines_with_prefix(log, "width: ");
    EXPECT_EQ(cut, QStringList{}) << cut.join('\n').toStdString();

    // The status panel takes the bar's free room for the active image
    // window's line: whole where it fits, else cut after a whole word with
    // "…" and whole in the panel's tooltip.
    const QString whole = picture + " - 100% is Active form";
    const QStringList panel = lines_with_prefix(log, "status-panel: ");
    ASSERT_EQ(panel.size(), 2) << all;
    if (panel[0].contains(QString::fromUtf8("…"))) {
        EXPECT_TRUE(panel[0].endsWith(" | tip " + whole)) << panel[0].toStdString();
        const QString shown = panel[0].section(" | tip ", 0, 0).mid(14);
        EXPECT_TRUE(whole.startsWith(shown.chopped(1) + ' ')) << panel[0].toStdString();
    } else {
        EXPECT_EQ(panel[0], "status-panel: " + whole + " | tip ") << panel[0].toStdString();
    }
    // The tooltip goes with the line: the cover window's line has none of
    // the picture's.
    EXPECT_FALSE(panel[1].contains(picture)) << panel[1].toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
    EXPECT_FALSE(QImage(text_bar_shot).isNull());
}

INSTANTIATE_TEST_SUITE_P(Screens, EditorTextWidths,
                         ::testing::Values(WidthScreen{"1024x768"}, WidthScreen{"1600x1000"}),
                         [](const auto& info) { return std::string(info.param.size); });

}  // namespace
