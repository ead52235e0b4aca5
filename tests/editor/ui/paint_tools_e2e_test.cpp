// The real jacketeer: a black picture with a red square opened in the
// editor, the eyedropper clicked on the red, the airbrush clicked twice in
// the middle, the picture saved back. The screen is kept in the build
// folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>

namespace {

class PaintToolsEndToEnd : public EditorEndToEnd {};

// A black 200 x 100 picture with a red 20 x 20 square at its top left, for
// the eyedropper to take the red from.
QImage black_with_red_corner()
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    return picture;
}

TEST_F(PaintToolsEndToEnd, EyedropperThenAirbrushTwiceSavedBack)
{
    const QString path = inst->root() + "/black.png";
    ASSERT_TRUE(black_with_red_corner().save(path, "PNG"));
    const QString shot = fresh_artifact("editor", "paint_tools_e2e.png");
    const QStringList steps = {
        "message: No",
        "message: No",
        "save: " + path,
        "do: report image",
        "do: press LeftBar/Cmd 8",
        "do: mouse press 5 5",
        "do: mouse release 5 5",
        "do: press LeftBar/Cmd 6",
        "do: mouse press 100 50",
        "do: mouse release 100 50",
        "do: mouse press 100 50",
        "do: mouse release 100 50",
        "do: report image",
        "do: grab " + shot,
        "do: menu mnu_file_save_as",
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.large_window = true, .picture = path, .open = Open::dialog});
    const std::string all = log.join('\n').toStdString();
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 2) << all;
    EXPECT_TRUE(reports[0].contains(" | 200x100 | zoom 100 | ")) << all;
    EXPECT_TRUE(reports[1].endsWith(" | tool 6")) << all;
    EXPECT_EQ(index_of_prefix(log, "do: press:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "do: mouse:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    const QImage saved(path);
    ASSERT_EQ(saved.size(), QSize(200, 100)) << all;
    EXPECT_EQ(saved.pixel(100, 50), qRgb(63, 0, 0)) << all;
    EXPECT_EQ(saved.pixel(100, 61), qRgb(0, 0, 0));
    EXPECT_EQ(saved.pixel(5, 5), qRgb(255, 0, 0));

    // The screen shows the picture with the dark red spot in its middle.
    const QImage screen = QImage(shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(screen.isNull());
    int spot = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb c = screen.pixel(x, y);
            spot += qRed(c) > 20 && qRed(c) < 80 && qGreen(c) == 0 && qBlue(c) == 0 ? 1 : 0;
        }
    EXPECT_GT(spot, 20);
}

// The Edit menu on the real program: Undo and Redo of an airbrush stamp in
// the red the eyedropper took,
// then Select All and Cut blanking the picture, and Undo bringing it back.
TEST_F(PaintToolsEndToEnd, EditMenuUndoesRedoesAndCutsThroughItsItems)
{
    const QString path = inst->root() + "/black.png";
    ASSERT_TRUE(black_with_red_corner().save(path, "PNG"));
    const QString shot = fresh_artifact("editor", "edit_menu_e2e.png");
    QStringList grabs;
    for (const char* name : {"stamped", "undone", "redone", "cut", "uncut"})
        grabs << fresh_artifact("editor", QStringLiteral("edit_menu_%1.png").arg(QLatin1String(name)));
    const QStringList steps = {
        "message: No",
        "message: No",
        "do: press LeftBar/Cmd 8",
        "do: mouse press 5 5",
        "do: mouse release 5 5",
        "do: press LeftBar/Cmd 6",
        "do: mouse press 100 50",
        "do: mouse release 100 50",
        "do: mouse press 100 50",
        "do: mouse release 100 50",
        "do: grab-picture " + grabs[0],
        "do: menu mnu_edit_undo",
        "do: grab-picture " + grabs[1],
        "do: menu mnu_edit_redo",
        "do: grab-picture " + grabs[2],
        "do: menu mnu_edit_select_all",
        "do: menu mnu_edit_cut",
        "do: grab-picture " + grabs[3],
        "do: grab " + shot,
        "do: menu mnu_edit_undo",
        "do: grab-picture " + grabs[4],
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.large_window = true, .picture = path, .open = Open::dialog});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: menu:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
    const struct {
        int grab;
        QRgb middle;
    } rows[] = {
        {0, qRgb(63, 0, 0)},       // two stamps
        {1, qRgb(34, 0, 0)},       // Undo: the first stamp only
        {2, qRgb(63, 0, 0)},       // Redo
        {3, qRgb(255, 255, 255)},  // Select All, Cut: the background
        {4, qRgb(63, 0, 0)},       // Undo of the cut
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(grabs[r.grab].toStdString());
        const QImage shot_of(grabs[r.grab]);
        ASSERT_EQ(shot_of.size(), QSize(200, 100)) << all;
        EXPECT_EQ(shot_of.pixel(100, 50), r.middle);
    }
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
