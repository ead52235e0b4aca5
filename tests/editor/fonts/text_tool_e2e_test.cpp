// The real jacketeer program over the DejaVu fonts: View > Image Tool, a
// white picture opened, the text tool chosen on the palette, a click on the
// view, text typed and Apply Text pressed on the text bar; the picture then
// has the text's dark pixels where the box stood, and nowhere else. The
// main window is kept in the build folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <cmath>
#include <QImage>
#include <QRegularExpression>

namespace {

class TextToolEndToEnd : public EditorEndToEnd {};

// The box of the dark pixels of a picture; empty when none.
QRect dark_box(const QImage& picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 100)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

TEST_F(TextToolEndToEnd, TypedTextAppliedFromTheTextBarLandsInThePicture)
{
    // The program measures and draws with the same fonts as this process.
    inst->set_environment(QStringLiteral("FONTCONFIG_FILE"), qEnvironmentVariable("FONTCONFIG_FILE"));
    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString path = inst->root() + "/white.png";
    ASSERT_TRUE(white.save(path));
    const QString shot = fresh_artifact("editor", "text_tool_e2e.png");
    const QString back = inst->root() + "/back.png";
    const QStringList steps = {
        "message: No",  // the catalogue's age
        "message: No",  // the change at the exit
        "do: report image",
        "do: press LeftBar/Cmd 12",
        "do: report tool",
        "do: mouse press 40 30",
        "do: mouse release 40 30",
        "do: type Hello",
        "do: grab " + shot,
        "do: press DrawToolbar/CmdButton 0",
        "do: report image",
        "do: grab-picture " + back,
        "do: menu mnu_file_exit",
    };
    const QStringList log = run_editor(steps, {.picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_GE(index_of_prefix(log, "tool: current 12"), 0) << all;
    EXPECT_EQ(index_of_prefix(log, "do: type:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "do: press:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
    // Unchanged as opened; applied, the text changed the picture, and the
    // exit asked about it.
    const QRegularExpression report("^image: " + QRegularExpression::escape(path) +
                                    " - \\d+% \\| 400x300 \\| zoom (\\d+) \\| dirty \\d \\| tool 12$");
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 2) << all;
    EXPECT_TRUE(reports[0].contains(" | 400x300 | ")) << all;
    EXPECT_TRUE(reports[0].endsWith(" | dirty 0 | tool 0")) << all;
    const QRegularExpressionMatch m = report.match(reports[1]);
    ASSERT_TRUE(m.hasMatch()) << all;
    EXPECT_GE(index_of_prefix(log, "prompt: The image has been changed."), 0) << all;

    // "Hello" at the default 10 points, its line's top left at the picture
    // pixel under the click (the box stands at that pixel times the zoom, on
    // a whole view pixel, so up to one picture pixel either way).
    const double zoom = m.captured(1).toDouble();
    const auto under_click = [zoom](double v) { return std::round((v - zoom / 200) * 100 / zoom); };
    const QPointF at(under_click(40) - 1, under_click(30) - 1);
    const QImage picture(back);
    ASSERT_FALSE(picture.isNull()) << all;
    const QRect ink = dark_box(picture);
    ASSERT_FALSE(ink.isEmpty()) << all;
    EXPECT_GE(ink.left(), at.x() - 0.5);
    EXPECT_LE(ink.left(), at.x() + 3);
    EXPECT_GE(ink.top(), at.y());
    EXPECT_LE(ink.top(), at.y() + 6);
    EXPECT_GT(ink.width(), 20);
    EXPECT_LT(ink.right(), at.x() + 60);
    EXPECT_LT(ink.bottom(), at.y() + 20);
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
