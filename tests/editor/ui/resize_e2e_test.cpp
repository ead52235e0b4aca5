// The real jacketeer: a 1207 x 825 picture opened in the editor and resized
// through Image > Resize with the dialog's scripted answers, to 50 % and,
// after Undo, to a width of 320 pixels with the height following the
// aspect ratio and the second "Triangle Filter". The dialog is kept in the
// build folder's artifacts/editor as it opens and in pixel mode.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QPainter>

namespace {

class ResizeEndToEnd : public EditorEndToEnd {};

TEST_F(ResizeEndToEnd, HalfSizeUndoThenPixelWidthThroughTheImageMenu)
{
    QImage picture(1207, 825, QImage::Format_RGB32);
    picture.fill(qRgb(40, 120, 200));
    {
        QPainter p(&picture);
        p.fillRect(0, 0, 600, 400, QColor(220, 40, 40));
    }
    const QString path = inst->root() + "/cover.png";
    ASSERT_TRUE(picture.save(path, "PNG"));
    const QString dialog_shot = fresh_artifact("editor", "resize_dialog_e2e.png");
    const QString pixels_shot = fresh_artifact("editor", "resize_dialog_pixels_e2e.png");
    const QString halved = fresh_artifact("editor", "resize_half_e2e.png");
    const QString screen_shot = fresh_artifact("editor", "resize_e2e.png");
    const QStringList steps = {
        "message: No",
        "message: No",
        "message: No",
        "resize_grab: " + dialog_shot,
        "resize: percent 50",
        "resize: ok",
        "resize: pixels",
        "resize: width 320",
        "resize: method 8",
        "resize: grab " + pixels_shot,
        "resize: ok",
        "do: report image",
        "do: menu mnu_image_resize",
        "do: report image",
        "do: grab-picture " + halved,
        "do: grab " + screen_shot,
        "do: menu mnu_edit_undo",
        "do: report image",
        "do: menu mnu_image_resize",
        "do: report image",
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.large_window = true, .picture = path, .open = Open::dialog});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: menu:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 4) << all;
    EXPECT_TRUE(reports[0].contains(" | 1207x825 | ")) << all;
    EXPECT_TRUE(reports[0].contains(" | dirty 0 | ")) << all;
    EXPECT_TRUE(reports[1].contains(" | 604x412 | ")) << all;
    EXPECT_TRUE(reports[2].contains(" | 1207x825 | ")) << all;
    // floor(320 / (1207 / 825)) = 218.
    EXPECT_TRUE(reports[3].contains(" | 320x218 | ")) << all;
    // The move tool stays current: it was current before each command.
    for (const QString& r : reports)
        EXPECT_TRUE(r.endsWith(" | tool 0")) << r.toStdString();

    // The dialog's state as it opened, and in pixel mode before OK.
    EXPECT_GE(index_of_prefix(log, "resize: percent | 100 % | 1207 x 825 | ratio on | 3 Decimate | lead none"), 0)
        << all;
    EXPECT_GE(index_of_prefix(log, "resize: percent | 50 % | 1207 x 825 | ratio on | 3 Decimate | lead none"), 0)
        << all;
    EXPECT_GE(index_of_prefix(log, "resize: pixels | 100 % | 320 x 218 | ratio on | 8 Triangle Filter | lead width"), 0)
        << all;

    const QImage half(halved);
    ASSERT_EQ(half.size(), QSize(604, 412)) << all;
    EXPECT_EQ(half.pixel(100, 100), qRgb(220, 40, 40));
    EXPECT_EQ(half.pixel(500, 300), qRgb(40, 120, 200));
    EXPECT_EQ(QImage(dialog_shot).size(), QSize(353, 254));
    EXPECT_EQ(QImage(pixels_shot).size(), QSize(353, 254));
    EXPECT_FALSE(QImage(screen_shot).isNull());
}

}  // namespace

// A size over the side cap is refused with the message Add Border and
// Resize Canvas give for theirs, and the picture stays as it was: never
// resampled with one side held and the other grown. Percent mode and a
// typed width whose height follows the aspect ratio alike; a size within
// the cap then still resizes.
TEST_F(ResizeEndToEnd, SizeOverTheCapIsRefusedAndThePictureStaysWhole)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(30, 140, 90));
    const QString path = inst->root() + "/small.png";
    ASSERT_TRUE(picture.save(path, "PNG"));
    const QString shot = fresh_artifact("editor", "resize_refused_e2e.png");
    const QStringList steps = {
        "resize: percent 5000",
        "resize: ok",
        "message: OK",
        "resize: pixels",
        "resize: width 17000",
        "resize: ok",
        "message: OK",
        "resize: percent 200",
        "resize: ok",
        "do: menu mnu_image_resize",
        "do: report image",
        "do: menu mnu_image_resize",
        "do: report image",
        "do: grab " + shot,
        "do: menu mnu_image_resize",
        "do: report image",
        "message: No",
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.catalogue_current = true, .large_window = true, .picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 3) << all;
    EXPECT_TRUE(reports[0].contains(" | 400x300 | ")) << all;
    EXPECT_TRUE(reports[0].contains(" | dirty 0 | ")) << all;
    EXPECT_TRUE(reports[1].contains(" | 400x300 | ")) << all;
    EXPECT_TRUE(reports[1].contains(" | dirty 0 | ")) << all;
    EXPECT_TRUE(reports[2].contains(" | 800x600 | ")) << all;
    // The box followed the width: 17000 / (400 / 300) = 12750.
    EXPECT_GE(index_of_prefix(log, "resize: pixels | 100 % | 17000 x 12750 | ratio on"), 0) << all;

    // Each refusal told once, naming the size asked for and the cap, as a
    // border or a canvas over the cap is told.
    const QStringList told = lines_with_prefix(log, "prompt: The picture cannot be changed: ");
    ASSERT_EQ(told.size(), 2) << all;
    EXPECT_TRUE(told[0].contains("20000 x 15000")) << all;
    EXPECT_TRUE(told[1].contains("17000 x 12750")) << all;
    for (const QString& t : told)
        EXPECT_TRUE(t.contains("from 1 to 16384 pixels")) << t.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}
