// The real jacketeer: one picture through a run of the Image and Filter
// menus as a user works: resized to half, framed, turned a quarter right,
// the turn undone, blurred and the blur undone. Each step's size comes from
// the program's own report, and the undone blur gives back the picture as
// it was before it, pixel for pixel.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QPainter>

namespace {

class ImageAdjustEndToEnd : public EditorEndToEnd {};

// Hard edges and a ramp, so a blur that was not undone shows.
QImage picture_1207x825()
{
    QImage picture(1207, 825, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 1206, y * 255 / 824, ((x / 40 + y / 40) % 2) * 255));
    QPainter p(&picture);
    p.fillRect(500, 300, 200, 200, QColor(30, 160, 90));
    return picture;
}

TEST_F(ImageAdjustEndToEnd, ResizeBorderTurnUndoThenBlurAndUndo)
{
    const QString path = inst->root() + "/picture.png";
    ASSERT_TRUE(picture_1207x825().save(path, "PNG"));
    const QString before_blur = fresh_artifact("editor", "adjust_chain_before_blur.png");
    const QString blurred = fresh_artifact("editor", "adjust_chain_blurred.png");
    const QString after_undo = fresh_artifact("editor", "adjust_chain_blur_undone.png");
    const QString window = fresh_artifact("editor", "adjust_chain_window.png");
    const QStringList steps = {
        "message: No",
        "message: No",
        "do: report image",
        "resize: percent 50",
        "resize: ok",
        "do: menu mnu_image_resize",
        "do: report image",
        "border: 10",
        "do: menu mnu_image_border",
        "do: report image",
        "rotate: right",
        "rotate: ok",
        "do: menu mnu_image_rotate",
        "do: report image",
        "do: menu mnu_edit_undo",
        "do: report image",
        "do: grab-picture " + before_blur,
        "do: menu mnu_filters_blur_action 1",
        "do: grab-picture " + blurred,
        "do: menu mnu_edit_undo",
        "do: grab-picture " + after_undo,
        "do: grab " + window,
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: menu:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 5) << all;
    const char* const sizes[] = {" | 1207x825 | ", " | 604x412 | ", " | 624x432 | ", " | 432x624 | ", " | 624x432 | "};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(reports[i].contains(QString::fromLatin1(sizes[i]))) << reports[i].toStdString();

    const QImage before(before_blur);
    const QImage blur(blurred);
    const QImage undone(after_undo);
    ASSERT_EQ(before.size(), QSize(624, 432));
    EXPECT_NE(blur, before);
    EXPECT_EQ(undone, before);
    EXPECT_FALSE(QImage(window).isNull());
}

}  // namespace
