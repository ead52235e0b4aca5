// The real jacketeer: a picture opened in the editor, Filter > Blur > 50 %
// and Edit > Undo giving the picture back, then Filter > Emboss answered in
// its parameter dialog, whose picture is kept in the build folder's
// artifacts/editor beside the main window after the emboss; and Image >
// Resize Canvas with its colour button, Red Eye Reduction cancelled and
// AutoBrightness closed, their dialogs kept likewise.

#include "editor/imaging/filters.h"
#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QPainter>

namespace {

class FilterCommandsEndToEnd : public EditorEndToEnd {};

// Bands of colour with a diagonal and a block, so blur and emboss show.
QImage banded()
{
    QImage picture(240, 160, QImage::Format_RGB32);
    QPainter p(&picture);
    for (int x = 0; x < 240; x += 20)
        p.fillRect(x, 0, 20, 160, QColor::fromHsv((x * 3) % 360, 180, 220));
    p.setPen(QPen(Qt::black, 5));
    p.drawLine(0, 0, 240, 160);
    p.fillRect(90, 50, 60, 60, QColor(250, 240, 80));
    p.end();
    return picture;
}

TEST_F(FilterCommandsEndToEnd, BlurUndoneThenEmbossThroughItsDialog)
{
    const QString path = inst->root() + "/bands.png";
    ASSERT_TRUE(banded().save(path, "PNG"));
    const QString before = fresh_artifact("editor", "filter_before.png");
    const QString blurred = fresh_artifact("editor", "filter_blurred.png");
    const QString undone = fresh_artifact("editor", "filter_undone.png");
    const QString embossed = fresh_artifact("editor", "filter_embossed.png");
    const QString dialog_shot = fresh_artifact("editor", "emboss_dialog.png");
    const QString shot = fresh_artifact("editor", "filter_emboss_e2e.png");
    const QStringList steps = {
        "message: No",
        "do: report image",
        "do: grab-picture " + before,
        "do: menu mnu_filters_blur_action 1",
        "do: grab-picture " + blurred,
        "do: menu mnu_edit_undo",
        "do: grab-picture " + undone,
        "imgx_dialog_grab: " + dialog_shot,
        "imgx_dialog: ok",
        "do: menu mnu_filter_emboss",
        "do: report image",
        "do: grab-picture " + embossed,
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.large_window = true, .picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: menu:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    const QImage start = QImage(before).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(start.size(), QSize(240, 160)) << all;
    const QImage after_blur = QImage(blurred).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after_blur, imaging::blur(start, 50));
    EXPECT_EQ(QImage(undone).convertToFormat(QImage::Format_RGB32), start);

    // The dialog as it opened, its rows in the log.
    const QStringList states = lines_with_prefix(log, "imgx-dialog: ");
    ASSERT_EQ(states.size(), 1) << all;
    EXPECT_EQ(states[0], QStringLiteral("imgx-dialog: Emboss | emboss | Angle:=45; Elevation:=45; Offset:=4; "
                                        "Use image as texture=0"));
    const QImage dialog = QImage(dialog_shot);
    ASSERT_FALSE(dialog.isNull()) << all;
    EXPECT_EQ(dialog.width(), 361);

    // OK put the component's emboss in: the centre pixel and all.
    const QImage result = QImage(embossed).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(result.size(), start.size()) << all;
    const QImage expected = imaging::emboss(start, 45, 45, 4, false);
    EXPECT_EQ(result.pixel(120, 80), expected.pixel(120, 80));
    EXPECT_EQ(result, expected);
    // Unchanged as opened; what the emboss did is the picture above.
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 2) << all;
    EXPECT_TRUE(reports[0].contains(QStringLiteral(" | 240x160 | "))) << all;
    EXPECT_TRUE(reports[0].contains(QStringLiteral(" | dirty 0 | "))) << all;
    EXPECT_TRUE(reports[1].contains(QStringLiteral(" | 240x160 | "))) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

// A click of the magnifier is a change of view, no edit: between a filter
// and its Undo, Undo still takes the filter back; between Undo and Redo,
// Redo still puts it back.
TEST_F(FilterCommandsEndToEnd, AZoomClickCostsNeitherUndoNorRedo)
{
    const QString path = inst->root() + "/bands.png";
    ASSERT_TRUE(banded().save(path, "PNG"));
    const QStringList zoom_click = {"do: press LeftBar/Cmd 2", "do: mouse press 30 30", "do: mouse release 30 30",
                                    "do: report image"};
    const struct {
        const char* name;
        QStringList steps;  // after the blur
        bool blurred;       // what the picture shows at the end
    } rows[] = {
        {"a zoom click, then Undo", zoom_click + QStringList{"do: menu mnu_edit_undo"}, false},
        {"Undo, a zoom click, then Redo",
         QStringList{"do: menu mnu_edit_undo"} + zoom_click + QStringList{"do: menu mnu_edit_redo"}, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString before = fresh_artifact("editor", "zoom_undo_before.png");
        const QString blurred = fresh_artifact("editor", "zoom_undo_blurred.png");
        const QString after = fresh_artifact("editor", "zoom_undo_after.png");
        const QStringList log = run_editor(
            QStringList{"do: grab-picture " + before, "do: menu mnu_filters_blur_action 1",
                        "do: grab-picture " + blurred} +
                r.steps + QStringList{"do: grab-picture " + after, "message: No", "do: menu mnu_file_exit"},
            {.image_tool = ImageTool::at_start, .catalogue_current = true, .large_window = true, .picture = path});
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "do: menu:"), -1) << all;
        EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
        // The click zoomed in.
        const QStringList reports = lines_with_prefix(log, "image: ");
        ASSERT_EQ(reports.size(), 1) << all;
        EXPECT_TRUE(reports[0].contains(" | zoom 110 | ")) << all;
        const QImage start = QImage(before).convertToFormat(QImage::Format_RGB32);
        const QImage filtered = QImage(blurred).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(start.size(), QSize(240, 160)) << all;
        ASSERT_NE(filtered, start) << all;
        EXPECT_EQ(QImage(after).convertToFormat(QImage::Format_RGB32), r.blurred ? filtered : start) << all;
    }
}

TEST_F(FilterCommandsEndToEnd, CanvasWithAChosenColourAndTwoDialogsLeftUnapplied)
{
    const QString path = inst->root() + "/bands.png";
    ASSERT_TRUE(banded().save(path, "PNG"));
    const QString canvas_shot = fresh_artifact("editor", "canvas_dialog.png");
    const QString red_eye_shot = fresh_artifact("editor", "red_eye_dialog.png");
    const QString auto_shot = fresh_artifact("editor", "auto_brightness_dialog.png");
    const QString result = fresh_artifact("editor", "canvas_result.png");
    const QString shot = fresh_artifact("editor", "canvas_e2e.png");
    const QStringList steps = {
        "message: No",
        "imgx_dialog_grab: " + canvas_shot,
        "imgx_dialog: set 0 300",
        "imgx_dialog: set 1 200.5",
        "imgx_dialog: set 2 30",
        "imgx_dialog: set 3 20",
        "imgx_dialog: color 4",
        "color: 0 128 255",
        "imgx_dialog: ok",
        "do: menu mnu_image_canvas",
        "do: report image",
        "do: grab-picture " + result,
        "do: grab " + shot,
        "imgx_dialog_grab: " + red_eye_shot,
        "imgx_dialog: cancel",
        "do: menu mnu_filter_redeye_reduction",
        "imgx_dialog_grab: " + auto_shot,
        "imgx_dialog: tick 2",
        "imgx_dialog: close",
        "do: menu mnu_filter_autobrightness",
        "do: report image",
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.large_window = true, .picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: menu:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "imgx-dialog: no such answer"), -1) << all;

    const QStringList states = lines_with_prefix(log, "imgx-dialog: ");
    const QString canvas = QStringLiteral("imgx-dialog: Resize Canvas | resize canvas | ");
    const QString typed = canvas + QStringLiteral("Width:=300; Height:=200.5; Offset X:=30; Offset Y:=20; ");
    const QString brightness =
        QStringLiteral("imgx-dialog: AutoBrightness | auto_brightness | Low Threshold:=8; High Threshold:=248; ");
    const QStringList want = {
        canvas + QStringLiteral("Width:=240; Height:=160; Offset X:=0; Offset Y:=0; Background Color:=0 0 0; "
                                "Opacity:=255"),
        typed + QStringLiteral("Background Color:=0 0 0; Opacity:=255"),
        typed + QStringLiteral("Background Color:=0 128 255; Opacity:=255"),
        QStringLiteral("imgx-dialog: Red Eye Reduction | Red Eye Reduction | Saturation Level [0..100]:=50; "
                       "Color Range [0..100]:=50"),
        brightness + QStringLiteral("Even Distribution=0"),
        brightness + QStringLiteral("Even Distribution=1"),
    };
    // The state is logged before each answer; the text boxes' answers come
    // one by one, so only the states around the colour are compared here.
    ASSERT_GE(states.size(), 6) << all;
    EXPECT_EQ(states.first(), want[0]);
    EXPECT_TRUE(states.contains(want[1])) << all;
    EXPECT_TRUE(states.contains(want[2])) << all;
    EXPECT_TRUE(states.contains(want[3])) << all;
    EXPECT_TRUE(states.contains(want[4])) << all;
    EXPECT_EQ(states.last(), want[5]);
    EXPECT_GE(index_of_prefix(log, "color-chosen: 0 128 255"), 0) << all;

    // 300 x 200 (200.5 rounds to the even 200), the picture at (30, 20) on
    // the chosen colour; Cancel and the close box changed nothing after.
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 2) << all;
    EXPECT_TRUE(reports[0].contains(QStringLiteral(" | 300x200 | "))) << all;
    EXPECT_TRUE(reports[1].contains(QStringLiteral(" | 300x200 | "))) << all;
    const QImage out = QImage(result).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(out.size(), QSize(300, 200)) << all;
    const QImage source = banded();
    EXPECT_EQ(out.pixel(5, 5), qRgb(0, 128, 255));
    EXPECT_EQ(out.pixel(299, 199), qRgb(0, 128, 255));
    EXPECT_EQ(out.pixel(30 + 120, 20 + 80), source.pixel(120, 80));
    EXPECT_EQ(out.pixel(30 + 239, 20 + 159), source.pixel(239, 159));
    for (const QString& file : {canvas_shot, red_eye_shot, auto_shot})
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
}

}  // namespace
