// The real program in image-tool mode: a swatch pressed by name sets the
// foreground, and the colour picker, opened from the background box and
// answered in the scripted mode, sets the background. The panel and the
// picker are kept in the build folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>

namespace {

class ColorPaneEndToEnd : public EditorEndToEnd {};

TEST_F(ColorPaneEndToEnd, RedSwatchAndAPickedBackgroundReachTheColourBoxes)
{
    const QString panel = fresh_artifact("editor", "color_pane_red_swatch.png");
    const QString picker = fresh_artifact("editor", "color_picker_scripted.png");
    const QString window = fresh_artifact("editor", "color_pane_window.png");
    const QString restored = fresh_artifact("editor", "color_pane_restored_e2e.png");
    // Swatch 13 of the shipped palette is "Red".
    const QStringList log =
        run_editor({"do: press RightBar/Swatch 13", "do: report colors", "do: grab-colors " + panel,
                    "do: press ColorsBg/SelColor 1", "color_picker: pick 300 -20", "color_picker_grab: " + picker,
                    "color_picker: ok", "do: report colors", "do: grab " + window, "do: press ColorsBg/RestoreColors",
                    "do: report colors", "do: grab-colors " + restored, "do: menu mnu_file_exit"});
    const QString all = log.join('\n');
    const int red = index_of_prefix(log, "colors: fg 255 0 0 | bg 255 255 255 | box 0 | bars 255 0 0");
    ASSERT_GE(red, 0) << all.toStdString();
    // The picker opened for the background, white at first; the pick far
    // right above the square takes the hue at the top: red.
    const int opened =
        index_of_prefix(log, "color-picker: Select background color: | new 255 255 255 | old 255 255 255");
    const int picked = index_of_prefix(log, "color-picker: Select background color: | new 255 0 0");
    EXPECT_GT(opened, red) << all.toStdString();
    EXPECT_GT(picked, opened) << all.toStdString();
    EXPECT_GT(index_of_prefix(log, "colors: fg 255 0 0 | bg 255 0 0 | box 0 | bars 255 0 0"), picked)
        << all.toStdString();
    EXPECT_GT(index_of_prefix(log, "colors: fg 0 0 0 | bg 255 255 255 | box 0 | bars 0 0 0"), picked)
        << all.toStdString();
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all.toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: press:"), -1) << all.toStdString();

    // The foreground box (10,8 to 35,33 in the panel) drawn red.
    const QImage colors(panel);
    ASSERT_FALSE(colors.isNull());
    EXPECT_EQ(colors.pixelColor(18, 16), QColor(255, 0, 0));
    // The picker's square, inside its edge at (4, 20), starts white.
    const QImage shot(picker);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixelColor(4 + 2, 20 + 2), QColor(255, 255, 255));
    EXPECT_FALSE(QImage(window).isNull());
    // After Restore: the foreground box black, the background box white.
    const QImage back(restored);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixelColor(18, 16), QColor(0, 0, 0));
    EXPECT_EQ(back.pixelColor(46, 44), QColor(255, 255, 255));
}

}  // namespace
