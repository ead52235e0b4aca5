// The real jacketeer program: View > Image Tool, a JPEG put into an image
// window, File > Save with the PNG filter chosen writes a PNG, File > Save
// As writes the JPEG back with no save dialog, and File > Export Cover
// opens temp.jpg as a cover window. The main window with the cover is kept
// in the build folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"

#include <QImage>

namespace {

class ImageFilesEndToEnd : public EditorEndToEnd {};

TEST_F(ImageFilesEndToEnd, SaveSaveAsAndExportCoverThroughTheFileMenu)
{
    // Two halves with a block across the middle.
    const QImage picture = quarters(QSize(480, 320), QColor(200, 40, 40), QColor(40, 90, 200), QColor(200, 40, 40),
                                    QColor(40, 90, 200), QRect(100, 100, 280, 120), QColor(250, 220, 60));
    const QString jpeg = inst->root() + "/photo.jpg";
    ASSERT_TRUE(picture.save(jpeg, "JPEG", 95));
    const QByteArray original = read_bytes(jpeg);
    const QString png = inst->root() + "/saved";
    const QString shot = fresh_artifact("editor", "export_cover_e2e.png");
    const QStringList log = run_editor(QStringList{"message: No"} + save_save_as_export_steps(png, shot),
                                       {.settings = {"Jpeg_Quality=60"}, .picture = jpeg});
    const std::string all = log.join('\n').toStdString();

    // Save writes a PNG; Save As the JPEG at the settings' quality.
    expect_saved_save_as_and_exported(log, png, jpeg, original, QSize(480, 320));
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    const QImage screen(shot);
    ASSERT_FALSE(screen.isNull());
}

}  // namespace
