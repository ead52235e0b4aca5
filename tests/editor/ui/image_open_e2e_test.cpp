// The real jacketeer program: View > Image Tool, then File > Open > Open in
// Editor of a large JPEG answered by the scripted open dialog, and File >
// New > Cover in ImgTool answered by the New Image dialog's scripted line.
// The main window and the dialog are kept in the build folder's
// artifacts/editor.

#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"

#include <QImage>
#include <QPainter>

namespace {

class ImageOpenEndToEnd : public ProgramEndToEnd {};

TEST_F(ImageOpenEndToEnd, OpenInEditorAndNewImageOpenTheirWindows)
{
    write_settings("[SETTINGS]\r\nImgTool=False\r\nCheck_Update=False\r\n\r\n[Languages]\r\nEnglish=True\r\n");
    QImage picture(2400, 1600, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        p.fillRect(0, 0, 1200, 1600, QColor(200, 40, 40));
        p.fillRect(1200, 0, 1200, 1600, QColor(40, 40, 200));
    }
    const QString path = inst->root() + "/big cover.jpg";
    ASSERT_TRUE(picture.save(path, "JPEG", 90));
    const QString opened_shot = fresh_artifact("editor", "open_in_editor_e2e.png");
    const QString dialog_shot = fresh_artifact("editor", "new_image_dialog_e2e.png");
    const QString new_shot = fresh_artifact("editor", "new_image_e2e.png");
    const QString made = inst->root() + "/made.png";
    const QStringList log = run({
        "message: No",
        "message: No",
        "open: " + path,
        "new_image_grab: " + dialog_shot,
        "new_image: Custom 300 200 White",
        // A main window filling most of the 1280 x 1024 screen: a new image
        // window takes three quarters of its window area.
        "do: resize 1270 990",
        "do: menu mnu_view_imgtool",
        "do: menu mnu_file_open_in_editor",
        "do: report image",
        "do: grab " + opened_shot,
        "do: menu mnu_file_new_imgtool",
        "do: report image",
        "do: grab-picture " + made,
        "do: grab " + new_shot,
        "do: menu mnu_file_exit",
    });
    const QString all = log.join('\n');
    EXPECT_GE(index_of_prefix(log, "open-dialog: Open..."), 0) << all.toStdString();
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 2) << all.toStdString();
    EXPECT_EQ(reports[0], "image: " + path + " - 30% | 2400x1600 | zoom 30 | dirty 1 | tool 0") << all.toStdString();
    EXPECT_GE(index_of_prefix(log, "new-image: Default DVD Size | 1207 x 800 (locked) | Untitled 1 | White"), 0)
        << all.toStdString();
    EXPECT_TRUE(reports[1].startsWith("image: Untitled 1 - 100% | 302x202 | zoom 100")) << reports[1].toStdString();
    const QImage blank(made);
    ASSERT_EQ(blank.size(), QSize(302, 202));
    EXPECT_EQ(blank.pixel(150, 100), qRgb(255, 255, 255));
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all.toStdString();

    // The shots: the opened picture shows its two halves, the dialog its
    // size boxes.
    const QImage shot(opened_shot);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(QImage(dialog_shot).size(), QSize(397, 253));
    EXPECT_FALSE(QImage(new_shot).isNull());
}

}  // namespace
