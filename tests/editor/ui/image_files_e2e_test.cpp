// The real jacketeer program: View > Image Tool, a JPEG put into an image
// window, File > Save with the PNG filter chosen writes a PNG, File > Save
// As writes the JPEG back once its dialog is answered with the JPEG's own
// name, and File > Export Cover
// opens temp.jpg as a cover window. The main window with the cover is kept
// in the build folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <iterator>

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
    const QStringList log = run_editor(QStringList{"message: No"} + save_save_as_export_steps(png, jpeg, shot),
                                       {.settings = {"Jpeg_Quality=60"}, .picture = jpeg});
    const std::string all = log.join('\n').toStdString();

    // Save writes a PNG; Save As the JPEG at the settings' quality.
    expect_saved_save_as_and_exported(log, png, jpeg, original, QSize(480, 320));
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    const QImage screen(shot);
    ASSERT_FALSE(screen.isNull());
}

// A pen stroke across the top left of the view.
QStringList stroke()
{
    return {"do: press LeftBar/Cmd 1", "do: mouse press 20 20", "do: mouse move 60 40", "do: mouse release 60 40"};
}

// File > Save As on a picture opened from a file asks for a name, in the
// file's folder: cancelled, the file stays byte for byte (and the picture
// changed); a new name typed, the picture goes there and the file the
// user opened is still as it was.
TEST_F(ImageFilesEndToEnd, SaveAsOfAnOpenedPictureAsksAndLeavesTheOriginal)
{
    const QString jpeg = inst->root() + "/harbor.jpg";
    ASSERT_TRUE(quarters(QSize(200, 100), Qt::red, Qt::green, Qt::blue, Qt::yellow).save(jpeg, "JPEG", 95));
    const QByteArray original = read_bytes(jpeg);
    const QString renamed = inst->root() + "/harbor at night.png";
    const QStringList log =
        run_editor(stroke() + QStringList{"save:", "do: menu mnu_file_save_as", "do: report image", "save: " + renamed,
                                          "do: menu mnu_file_save_as", "do: report image", "do: menu mnu_file_exit"},
                   {.image_tool = ImageTool::at_start, .catalogue_current = true, .picture = jpeg});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
    EXPECT_EQ(lines_with_prefix(log, "save-dialog: ").size(), 2) << all;
    EXPECT_EQ(lines_with_prefix(log, "save-dialog-folder: "), QStringList(2, "save-dialog-folder: " + inst->root()))
        << all;
    EXPECT_EQ(read_bytes(jpeg), original) << all;
    // Still changed after the cancel; written whole under the new name.
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 2) << all;
    EXPECT_TRUE(reports[0].contains(" | dirty 1 | ")) << all;
    EXPECT_TRUE(reports[1].contains(" | dirty 0 | ")) << all;
    EXPECT_EQ(QImageReader::imageFormat(renamed), QByteArray("png"));
    const QImage written = QImage(renamed).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), QSize(200, 100)) << all;
    // The black of the stroke, which the four colours of the picture hold nowhere.
    int dark = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x) {
            const QRgb c = written.pixel(x, y);
            dark += std::max({qRed(c), qGreen(c), qBlue(c)}) < 60 ? 1 : 0;
        }
    EXPECT_GT(dark, 20) << "the stroke was written";
}

// Whether a dark pixel (the pen's black, which the quarters' colours hold
// nowhere) lies within two pixels of a point.
bool dark_near(const QImage& picture, QPoint at)
{
    for (int y = at.y() - 2; y <= at.y() + 2; ++y)
        for (int x = at.x() - 2; x <= at.x() + 2; ++x) {
            if (!picture.valid(x, y))
                continue;
            const QRgb c = picture.pixel(x, y);
            if (std::max({qRed(c), qGreen(c), qBlue(c)}) < 60)
                return true;
        }
    return false;
}

// A downloaded cover opened with File > Open in Editor, drawn on and saved
// as a copy under another name and folder, drawn on again and closed with
// Yes: the copy holds both strokes, the download is byte for byte as it
// was. The window's title, the close question's title and the next save
// dialog's folder all go with the copy.
TEST_F(ImageFilesEndToEnd, SavedAsACopyTheWindowWritesToTheCopyNeverTheOriginal)
{
    ASSERT_TRUE(QDir(inst->root()).mkpath("Downloads"));
    ASSERT_TRUE(QDir(inst->root()).mkpath("Pictures"));
    const QString original = inst->root() + "/Downloads/Blue_Summit_full.jpg";
    ASSERT_TRUE(quarters(QSize(200, 100), Qt::red, Qt::green, Qt::blue, Qt::yellow).save(original, "JPEG", 95));
    const QByteArray original_bytes = read_bytes(original);
    const QString copy = inst->root() + "/Pictures/boxtest.png";
    const QStringList second_stroke = {"do: press LeftBar/Cmd 1", "do: mouse press 120 60", "do: mouse move 170 80",
                                       "do: mouse release 170 80"};
    const QStringList log = run_editor(
        stroke() + QStringList{"save: " + copy, "do: menu mnu_file_save_as", "do: report image"} + second_stroke +
            QStringList{"save:", "do: menu mnu_file_save", "do: report image", "message: Yes",
                        "do: menu mnu_file_exit"},
        {.image_tool = ImageTool::at_start, .catalogue_current = true, .picture = original, .open = Open::dialog});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;

    EXPECT_EQ(read_bytes(original), original_bytes) << all;
    ASSERT_EQ(QImageReader::imageFormat(copy), QByteArray("png")) << all;
    const QImage written = QImage(copy).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), QSize(200, 100)) << all;
    EXPECT_TRUE(dark_near(written, {40, 30})) << "the first stroke";
    EXPECT_TRUE(dark_near(written, {145, 70})) << "the stroke after the copy was saved";

    // The window is the copy's from the save on, and changed again after it.
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 2) << all;
    EXPECT_TRUE(reports[0].startsWith("image: " + copy + " - ")) << all;
    EXPECT_TRUE(reports[0].contains(" | dirty 0 | ")) << all;
    EXPECT_TRUE(reports[1].startsWith("image: " + copy + " - ")) << all;
    EXPECT_TRUE(reports[1].contains(" | dirty 1 | ")) << all;
    EXPECT_EQ(lines_with_prefix(log, "save-dialog-folder: "),
              (QStringList{"save-dialog-folder: " + inst->root() + "/Downloads",
                           "save-dialog-folder: " + inst->root() + "/Pictures"}))
        << all;
    EXPECT_EQ(lines_with_prefix(log, "prompt-title: "),
              QStringList{"prompt-title: boxtest.png - The image has been changed"})
        << all;
    EXPECT_EQ(lines_with_prefix(log, "prompt: The image has been changed.").size(), 1) << all;
}

// Save As with the box left on the kind of the window's file and a name
// typed with another format's ending: the file holds what its name says
// (".tiff" and ".jpeg" spellings too); an ending of no format Jacketeer
// writes is refused with a message and nothing is written.
TEST_F(ImageFilesEndToEnd, SaveAsWritesTheFormatTheNamesEndingSays)
{
    const QString jpeg = inst->root() + "/harbor.jpg";
    ASSERT_TRUE(quarters(QSize(200, 100), Qt::red, Qt::green, Qt::blue, Qt::yellow).save(jpeg, "JPEG", 95));
    const QByteArray original = read_bytes(jpeg);
    const struct {
        const char* name;
        const char* kind;  // what the file holds, by its first bytes; empty: no file
    } rows[] = {
        {"harbor.tif", "tiff"},  {"harbor.bmp", "bmp"},        {"harbor.psd", "psd"},
        {"harbor.tiff", "tiff"}, {"harbor copy.jpeg", "jpeg"}, {"harbor.xyz", ""},
    };
    const auto holds = [](const QByteArray& b, const QByteArray& kind) {
        if (kind == "tiff")
            return b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4));
        if (kind == "bmp")
            return b.startsWith("BM");
        if (kind == "psd")
            return b.startsWith("8BPS");
        return kind == "jpeg" && b.startsWith(QByteArray::fromHex("ffd8ff"));
    };
    QStringList steps = stroke();
    for (const auto& r : rows)
        steps << "save: " + inst->root() + "/" + r.name << "do: menu mnu_file_save_as";
    steps << "message: OK"
          << "do: menu mnu_file_exit";
    const QStringList log =
        run_editor(steps, {.image_tool = ImageTool::at_start, .catalogue_current = true, .picture = jpeg});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
    // The box as each dialog proposed it, left as it was: the kind of the
    // window's file, the JPEG's and then each file written before.
    const QString jpg = "save-filter: Joint Photographic Experts Group  <JPG> (*.jpg)";
    const QString tif = "save-filter: Tagged Image File  <TIF> (*.tif)";
    EXPECT_EQ(lines_with_prefix(log, "save-filter: "),
              (QStringList{jpg, tif, "save-filter: Windows Bitmap  <BMP> (*.bmp)",
                           "save-filter: Photoshop  <PSD> (*.psd)", tif, jpg}))
        << all;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = inst->root() + "/" + r.name;
        if (!*r.kind) {
            EXPECT_FALSE(QFile::exists(path)) << all;
            continue;
        }
        EXPECT_TRUE(holds(read_bytes(path), r.kind)) << read_bytes(path).left(8).toHex(' ').toStdString();
    }
    const QStringList prompts = lines_with_prefix(log, "prompt: ");
    ASSERT_EQ(prompts.size(), 1) << all;
    EXPECT_TRUE(prompts[0].startsWith(
        "prompt: Jacketeer does not save pictures as files of this type: " + inst->root() + "/harbor.xyz"))
        << all;
    EXPECT_EQ(read_bytes(jpeg), original) << all;
}

}  // namespace
