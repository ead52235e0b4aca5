// The real jacketeer program through a whole editing session, as a user
// goes: View > Image Tool, File > Open in Editor of a large JPEG, a red
// swatch, the text tool with typed text applied from the text bar, File >
// Save with the PNG filter, File > Save As back into the JPEG, File > Export
// Cover, and File > Exit, which asks nothing: the picture was saved. The
// main window is kept in the build folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace {

class ImageEditorEndToEnd : public EditorEndToEnd {};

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

TEST_F(ImageEditorEndToEnd, OpenColourTextSaveExportAndExitAsAUserGoes)
{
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
    const QByteArray original = read_bytes(jpeg);
    const QString saved = inst->root() + "/with text";
    const QString back = inst->root() + "/back.png";
    const QString shot = fresh_artifact("editor", "image_editor_session_e2e.png");

    const QStringList steps = {
        "message: No",  // the catalogue's age
        "do: report image",
        "do: press RightBar/Swatch 13",
        "do: report colors",
        "do: press LeftBar/Cmd 12",
        "do: mouse press 60 45",
        "do: mouse release 60 45",
        "do: type Hello",
        "do: press DrawToolbar/CmdButton 0",
        "do: grab-picture " + back,
    };
    const QStringList log = run_editor(steps + save_save_as_export_steps(saved, jpeg, shot),
                                       {.large_window = true, .picture = jpeg, .open = Open::dialog});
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

    // Save: its dialog, the PNG filter, a PNG with the red text; Save As:
    // its dialog answered with the JPEG's own name, back into the JPEG;
    // Export: temp.jpg in the program folder, opened as a cover window.
    expect_saved_save_as_and_exported(log, saved, jpeg, original, QSize(2400, 1600));
    EXPECT_EQ(red_box(QImage(saved + ".png")), ink);
    EXPECT_FALSE(red_box(QImage(jpeg)).isEmpty());

    // Saved, the picture counts as changed no more: the exit asks nothing.
    EXPECT_EQ(index_of_prefix(log, "prompt: The image has been changed."), -1) << all;
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
