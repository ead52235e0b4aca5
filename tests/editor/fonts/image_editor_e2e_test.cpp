// The real jacketeer program through a whole editing session, as a user
// goes: View > Image Tool, File > Open in Editor of a large JPEG, a red
// swatch, the text tool with typed text applied from the text bar, File >
// Save with the PNG filter, File > Save As back into the JPEG, File > Export
// Cover, and File > Exit asking about the changed picture. The main window
// is kept in the build folder's artifacts/editor.

#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

namespace {

class ImageEditorEndToEnd : public ProgramEndToEnd {};

bool is_red(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}

// The box of the red pixels of a picture; empty when none.
QRect red_box(const QImage& picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (is_red(picture.pixel(x, y)))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

QByteArray read_all(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ImageEditorEndToEnd, OpenColourTextSaveExportAndExitAsAUserGoes)
{
    write_settings("[SETTINGS]\r\nImgTool=False\r\nCheck_Update=False\r\n\r\n[Languages]\r\nEnglish=True\r\n");
    inst->set_environment(QStringLiteral("FONTCONFIG_FILE"), qEnvironmentVariable("FONTCONFIG_FILE"));
    // A light picture with a grey frame: nothing red until the text.
    QImage photo(2400, 1600, QImage::Format_RGB32);
    photo.fill(QColor(240, 240, 230));
    {
        QPainter p(&photo);
        p.setPen(QPen(QColor(90, 90, 90), 12));
        p.drawRect(40, 40, 2320, 1520);
    }
    const QString jpeg = inst->root() + "/holiday cover.jpg";
    ASSERT_TRUE(photo.save(jpeg, "JPEG", 92));
    const QByteArray original = read_all(jpeg);
    const QString saved = inst->root() + "/with text";
    const QString back = inst->root() + "/back.png";
    const QString shot = fresh_artifact("editor", "image_editor_session_e2e.png");

    const QStringList log = run({
        "message: No",  // the catalogue's age
        "message: No",  // the changed picture at the exit
        "open: " + jpeg,
        "save_filter: 2",
        "save: " + saved,
        "do: resize 1270 990",
        "do: menu mnu_view_imgtool",
        "do: menu mnu_file_open_in_editor",
        "do: report image",
        "do: press RightBar/Swatch 13",
        "do: report colors",
        "do: press LeftBar/Cmd 12",
        "do: mouse press 60 45",
        "do: mouse release 60 45",
        "do: type Hello",
        "do: press DrawToolbar/CmdButton 0",
        "do: grab-picture " + back,
        "do: menu mnu_file_save",
        "do: menu mnu_file_save_as",
        "do: menu mnu_file_export",
        "do: report windows",
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    });
    const std::string all = log.join('\n').toStdString();
    for (const char* failure : {"guard:", "do: press:", "do: type:", "do: mouse:"})
        EXPECT_EQ(index_of_prefix(log, failure), -1) << failure << "\n" << all;

    // Opened and fitted, and not changed by either.
    EXPECT_GE(index_of_prefix(log, "open-dialog: Open..."), 0) << all;
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 1) << all;
    const QRegularExpression opened("^image: " + QRegularExpression::escape(jpeg) +
                                    " - 30% \\| 2400x1600 \\| zoom 30 \\| dirty 0 \\| tool 0$");
    EXPECT_TRUE(opened.match(reports[0]).hasMatch()) << all;
    EXPECT_GE(index_of_prefix(log, "colors: fg 255 0 0 | bg 255 255 255"), 0) << all;

    // The text drawn in red where the click was, in picture pixels.
    const QImage picture(back);
    ASSERT_EQ(picture.size(), QSize(2400, 1600)) << all;
    const QRect ink = red_box(picture);
    ASSERT_FALSE(ink.isEmpty()) << all;
    const QPointF at(60 * 100 / 30.0, 45 * 100 / 30.0);
    EXPECT_GE(ink.left(), at.x() - 1);
    EXPECT_LE(ink.left(), at.x() + 6);
    EXPECT_GE(ink.top(), at.y() - 1);
    EXPECT_LE(ink.bottom(), at.y() + 40);
    EXPECT_GT(ink.width(), 20);

    // Save: one dialog, the PNG filter, a PNG with the red text.
    EXPECT_EQ(lines_with_prefix(log, "save-dialog:").size(), 1) << all;
    EXPECT_EQ(QImageReader::imageFormat(saved + ".png"), QByteArray("png"));
    const QImage png(saved + ".png");
    ASSERT_EQ(png.size(), QSize(2400, 1600));
    EXPECT_EQ(red_box(png), ink);
    // Save As: back into the JPEG without a dialog.
    EXPECT_NE(read_all(jpeg), original);
    EXPECT_EQ(QImageReader::imageFormat(jpeg), QByteArray("jpeg"));
    const QImage written(jpeg);
    ASSERT_EQ(written.size(), QSize(2400, 1600));
    EXPECT_FALSE(red_box(written).isEmpty());

    // Export: temp.jpg in the program folder, opened as a cover window.
    const QString temp = inst->program_dir() + "/temp.jpg";
    EXPECT_GE(index_of_prefix(log, "open-file: " + temp), 0) << all;
    const QStringList windows = lines_with_prefix(log, "windows: ");
    ASSERT_EQ(windows.size(), 1) << all;
    EXPECT_TRUE(windows.first().contains("temp.jpg")) << all;

    // The exit asks about the changed picture (saving left it changed).
    EXPECT_GE(index_of_prefix(log, "prompt: The image has been changed."), 0) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
