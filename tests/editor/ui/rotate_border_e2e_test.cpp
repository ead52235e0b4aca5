// The real jacketeer: a 604 x 412 picture framed by Image > Add Border with
// 10 in the box, turned a quarter right with the Rotate dialog's button and
// OK, and the turn undone with Edit > Undo. The two dialogs are kept in the
// build folder's artifacts/editor, the rotate dialog after its turn with
// the preview showing.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QRegularExpression>

namespace {

class RotateBorderEndToEnd : public EditorEndToEnd {};

const QRgb k_middle = qRgb(30, 160, 90);

// Four coloured quarters with a green block in the middle, large enough to
// stay one colour in the dialog's shrunken preview.
QImage picture_604x412()
{
    return quarters(QSize(604, 412), QColor(200, 40, 40), QColor(240, 200, 60), QColor(40, 90, 200),
                    QColor(230, 230, 230), QRect(252, 156, 100, 100), QColor(k_middle));
}

TEST_F(RotateBorderEndToEnd, BorderThenQuarterTurnThenUndoThroughTheImageMenu)
{
    const QString path = inst->root() + "/picture.png";
    ASSERT_TRUE(picture_604x412().save(path, "PNG"));
    const QString border_shot = fresh_artifact("editor", "border_dialog_e2e.png");
    const QString rotate_shot = fresh_artifact("editor", "rotate_dialog_e2e.png");
    const QString bordered = fresh_artifact("editor", "rotate_border_bordered.png");
    const QString turned = fresh_artifact("editor", "rotate_border_turned.png");
    const QString undone = fresh_artifact("editor", "rotate_border_undone.png");
    const QStringList steps = {
        "message: No",
        "message: No",
        "do: report image",
        "border_grab: " + border_shot,
        "border: 10",
        "do: menu mnu_image_border",
        "do: report image",
        "do: grab-picture " + bordered,
        "rotate: right",
        "rotate: grab " + rotate_shot,
        "rotate: ok",
        "do: menu mnu_image_rotate",
        "do: report image",
        "do: grab-picture " + turned,
        "do: menu mnu_edit_undo",
        "do: report image",
        "do: grab-picture " + undone,
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: menu:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 4) << all;
    const char* const sizes[] = {" | 604x412 | ", " | 624x432 | ", " | 432x624 | ", " | 624x432 | "};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(reports[i].contains(QString::fromLatin1(sizes[i]))) << reports[i].toStdString();
    // Unchanged as opened; the border's frame is checked on the picture.
    EXPECT_TRUE(reports[0].contains(" | dirty 0 | ")) << reports[0].toStdString();

    // The dialogs' states as their scripts saw them.
    EXPECT_EQ(lines_with_prefix(log, "border: "), QStringList{"border: thickness 1"}) << all;
    const QStringList rotates = lines_with_prefix(log, "rotate: ");
    ASSERT_EQ(rotates.size(), 3) << all;
    EXPECT_TRUE(rotates[0].startsWith("rotate: angle 0 | total 0 | picture 624x432 | preview ")) << all;
    EXPECT_TRUE(rotates[1].startsWith("rotate: angle 90 | total 90 | picture 432x624 | preview ")) << all;

    // The pictures: framed in black, turned clockwise, and back.
    const QImage framed(bordered);
    ASSERT_EQ(framed.size(), QSize(624, 432));
    EXPECT_EQ(framed.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(framed.pixel(9, 215), qRgb(0, 0, 0));
    EXPECT_EQ(framed.pixel(10, 10), qRgb(200, 40, 40));
    const QImage after_turn(turned);
    ASSERT_EQ(after_turn.size(), QSize(432, 624));
    // The blue bottom left comes to the top left.
    EXPECT_EQ(after_turn.pixel(20, 20), qRgb(40, 90, 200));
    const QImage after_undo(undone);
    EXPECT_EQ(after_undo, framed);

    // The rotate dialog's preview, found by the place its state gives:
    // its centre shows the component's turned picture's centre.
    const QStringList place = rotates[1].section(" | preview ", 1).split(QRegularExpression("[ ,x]"));
    ASSERT_EQ(place.size(), 4) << rotates[1].toStdString();
    const QPoint centre(place[0].toInt() + place[2].toInt() / 2, place[1].toInt() + place[3].toInt() / 2);
    const QImage dialog = QImage(rotate_shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(dialog.isNull());
    const QRgb turned_centre = after_turn.pixel(after_turn.width() / 2, after_turn.height() / 2);
    EXPECT_EQ(turned_centre, k_middle);
    EXPECT_EQ(dialog.pixel(centre), turned_centre);
    // White beside the upright preview.
    EXPECT_EQ(dialog.pixel(place[0].toInt() + 5, centre.y()), qRgb(255, 255, 255));

    EXPECT_FALSE(QImage(border_shot).isNull());
}

}  // namespace
