// The real jacketeer program: View > Image Tool, a JPEG put into an image
// window, File > Save with the PNG filter chosen writes a PNG, File > Save
// As writes the JPEG back with no save dialog, and File > Export Cover
// opens temp.jpg as a cover window. The main window with the cover is kept
// in the build folder's artifacts/editor.

#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

class ImageFilesEndToEnd : public ProgramEndToEnd {};

QByteArray read_all(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ImageFilesEndToEnd, SaveSaveAsAndExportCoverThroughTheFileMenu)
{
    write_settings("[SETTINGS]\r\nImgTool=False\r\nCheck_Update=False\r\nJpeg_Quality=60\r\n\r\n"
                   "[Languages]\r\nEnglish=True\r\n");
    QImage picture(480, 320, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        p.fillRect(0, 0, 240, 320, QColor(200, 40, 40));
        p.fillRect(240, 0, 240, 320, QColor(40, 90, 200));
        p.fillRect(100, 100, 280, 120, QColor(250, 220, 60));
    }
    const QString jpeg = inst->root() + "/photo.jpg";
    ASSERT_TRUE(picture.save(jpeg, "JPEG", 95));
    const QByteArray original = read_all(jpeg);
    const QString png = inst->root() + "/saved";
    const QString shot = fresh_artifact("editor", "export_cover_e2e.png");
    const QStringList log = run({
        "message: No",
        "do: menu mnu_view_imgtool",
        "do: open-image " + jpeg,
        "save_filter: 2",
        "save: " + png,
        "do: menu mnu_file_save",
        "do: menu mnu_file_save_as",
        "do: menu mnu_file_export",
        "do: report windows",
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();

    // Save: the dialog, the PNG filter, a PNG under the name with its ending.
    EXPECT_EQ(lines_with_prefix(log, "save-dialog:").size(), 1) << all;
    EXPECT_GE(index_of_prefix(log, "save-filter: Portable Network Graphics  <PNG> (*.png)"), 0) << all;
    EXPECT_EQ(QImageReader::imageFormat(png + ".png"), QByteArray("png"));
    EXPECT_EQ(QImage(png + ".png").size(), QSize(480, 320));

    // Save As: the JPEG written back (at the settings' quality) without a
    // second dialog.
    const QByteArray back = read_all(jpeg);
    EXPECT_NE(back, original);
    EXPECT_EQ(QImageReader::imageFormat(jpeg), QByteArray("jpeg"));
    EXPECT_EQ(QImage(jpeg).size(), QSize(480, 320));

    // Export: temp.jpg in the program folder opened as a cover window.
    const QString temp = inst->program_dir() + "/temp.jpg";
    EXPECT_GE(index_of_prefix(log, "open-file: " + temp), 0) << all;
    EXPECT_EQ(QImage(temp).size(), QSize(480, 320));
    const QStringList windows = lines_with_prefix(log, "windows: ");
    ASSERT_EQ(windows.size(), 1) << all;
    EXPECT_TRUE(windows.first().contains("temp.jpg")) << windows.first().toStdString();
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    const QImage screen(shot);
    ASSERT_FALSE(screen.isNull());
}

}  // namespace
