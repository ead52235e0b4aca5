// The real jacketeer: a 401 x 301 picture of distinct pixels zoomed out to
// 50 % with the magnifier, Edit > Select All and Cut leave every pixel the
// background colour, Edit > Undo brings every pixel back. The screen is
// kept in the build folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>

namespace {

class SelectAllEndToEnd : public EditorEndToEnd {};

// How many pixels of the picture differ from the expected colour, or from
// the expected picture.
int differing(const QImage& shot, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += shot.pixel(x, y) == colour ? 0 : 1;
    return n;
}

int differing(const QImage& shot, const QImage& expected)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += shot.pixel(x, y) == expected.pixel(x, y) ? 0 : 1;
    return n;
}

TEST_F(SelectAllEndToEnd, SelectAllAndCutAtHalfSizeBlankEveryPixelAndUndoBringsThemBack)
{
    const QSize size(401, 301);
    const QImage original = distinct_pixels(size);
    const QString path = inst->root() + "/distinct.png";
    ASSERT_TRUE(original.save(path, "PNG"));
    const QString shot = fresh_artifact("editor", "select_all_cut_e2e.png");
    const QString cut = fresh_artifact("editor", "select_all_cut_picture.png");
    const QString undone = fresh_artifact("editor", "select_all_undone_picture.png");
    QStringList steps = {
        "message: No",
        "message: No",
        "do: report image",
        "do: press LeftBar/Cmd 2",
    };
    // Five clicks of the right button with the magnifier: 100 % to 50 %.
    for (int i = 0; i < 5; ++i)
        steps << "do: mouse press 50 50 right"
              << "do: mouse release 50 50 right";
    steps << "do: report image"
          << "do: menu mnu_edit_select_all"
          << "do: menu mnu_edit_cut"
          << "do: grab-picture " + cut << "do: grab " + shot << "do: menu mnu_edit_undo"
          << "do: grab-picture " + undone << "do: report image"
          << "do: menu mnu_file_exit";
    const QStringList log = run_editor(steps, {.large_window = true, .picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: menu:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "do: mouse:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 3) << all;
    EXPECT_TRUE(reports[0].contains(" | 401x301 | zoom 100 | ")) << all;
    EXPECT_TRUE(reports[1].contains(" | 401x301 | zoom 50 | ")) << all;
    EXPECT_TRUE(reports[2].contains(" | 401x301 | zoom 50 | ")) << all;

    const QImage after_cut = QImage(cut).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after_cut.size(), size) << all;
    EXPECT_EQ(differing(after_cut, qRgb(255, 255, 255)), 0) << "pixels the cut left";
    const QImage after_undo = QImage(undone).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after_undo.size(), size) << all;
    EXPECT_EQ(differing(after_undo, original), 0) << "pixels that differ after Undo";

    // The screen shows the blank picture at half size.
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
