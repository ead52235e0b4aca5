// The real jacketeer program over the DejaVu fonts: the text tool chosen on
// the palette, a font picked in the text bar's font list and a style in its
// style list, a click on the view, a word typed and Apply Text pressed; done
// twice, with two different choices, one word above the other. The second
// word's ink then matches the same word drawn here with QPainter in the
// chosen face, and no other face of the set. The main window is kept in the
// build folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"

#include <cmath>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace {


const QString k_word = QStringLiteral("Hamburgefonts");

// The ink of a word: the box of its dark pixels and how many there are.
struct Ink {
    QRect box;
    int dark = 0;
    // How far the upper half's dark pixels stand right of the lower
    // half's, over the box's height: an upright face near 0, a slanted one
    // clearly above.
    double lean = 0;
};

Ink ink_in_rows(const QImage& picture, int top, int bottom)
{
    Ink ink;
    const auto dark_at = [&picture](int x, int y) { return qGray(picture.pixel(x, y)) < 100; };
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height()); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (dark_at(x, y)) {
                ink.box = ink.box.united(QRect(x, y, 1, 1));
                ++ink.dark;
            }
    if (ink.box.isEmpty())
        return ink;
    const int half = ink.box.top() + ink.box.height() / 2;
    double sum[2] = {0, 0};
    int count[2] = {0, 0};
    for (int y = ink.box.top(); y <= ink.box.bottom(); ++y)
        for (int x = ink.box.left(); x <= ink.box.right(); ++x)
            if (dark_at(x, y)) {
                const int lower = y >= half ? 1 : 0;
                sum[lower] += x;
                ++count[lower];
            }
    if (count[0] > 0 && count[1] > 0)
        ink.lean = (sum[0] / count[0] - sum[1] / count[1]) / ink.box.height();
    return ink;
}

struct Face {
    QString family;
    QString style;  // the style list's row
};

QFont font_of(const Face& face)
{
    QFont f(face.family);
    f.setPointSizeF(10);
    f.setBold(face.style.contains(QStringLiteral("Bold")));
    f.setItalic(face.style.contains(QStringLiteral("Italic")));
    return f;
}

// The word drawn black on white in that face at 10 points, on a picture of
// that resolution, as the text tool draws it.
Ink drawn_ink(const Face& face, double dpi)
{
    QImage picture(1200, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    picture.setDotsPerMeterX(dpm);
    picture.setDotsPerMeterY(dpm);
    {
        QPainter p(&picture);
        p.setFont(font_of(face));
        p.setPen(Qt::black);
        p.drawText(QPointF(20, 200), k_word);
    }
    return ink_in_rows(picture, 0, picture.height());
}

QStringList pick(const Face& face)
{
    return {"do: press CmdFont", "do: pick-row frm_img_fonts " + face.family, "do: press CmdFontStyle",
            "do: pick-row frm_img_font_style " + face.style};
}

// The face of the first word, then that of the second.
struct Choices {
    Face first;
    Face second;
};

class FontListsEndToEnd : public EditorEndToEnd, public ::testing::WithParamInterface<Choices> {};

TEST_P(FontListsEndToEnd, TheFontAndStylePickedInTheTextBarDrawTheWord)
{
    inst->set_environment(QStringLiteral("FONTCONFIG_FILE"), qEnvironmentVariable("FONTCONFIG_FILE"));
    const QList<Face> faces = {
        {"DejaVu Sans", "Normal"},      {"DejaVu Sans", "Bold"},         {"DejaVu Sans", "Italic"},
        {"DejaVu Sans", "Bold Italic"}, {"DejaVu Serif", "Normal"},      {"DejaVu Serif", "Bold"},
        {"DejaVu Serif", "Italic"},     {"DejaVu Serif", "Bold Italic"}, {"DejaVu Sans Mono", "Normal"},
        {"DejaVu Sans Mono", "Bold"},   {"DejaVu Sans Mono", "Italic"},  {"DejaVu Sans Mono", "Bold Italic"},
    };
    const Face first = GetParam().first;
    const Face second = GetParam().second;

    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString path = inst->root() + "/white.png";
    ASSERT_TRUE(white.save(path));
    const QString shot =
        fresh_artifact("editor", "font_lists_e2e_" + QString(second.family + second.style).remove(' ') + ".png");
    const QString back = inst->root() + "/back.png";
    QStringList steps = {
        "message: No",  // the catalogue's age
        "message: No",  // the change at the exit
        "do: press LeftBar/Cmd 12",
    };
    steps += pick(first);
    steps +=
        {"do: mouse press 20 20", "do: mouse release 20 20", "do: type " + k_word, "do: press DrawToolbar/CmdButton 0"};
    steps += pick(second);
    steps += {"do: mouse press 20 120",
              "do: mouse release 20 120",
              "do: type " + k_word,
              "do: grab " + shot,
              "do: press DrawToolbar/CmdButton 0",
              "do: report image",
              "do: grab-picture " + back,
              "do: menu mnu_file_exit"};
    const QStringList log = run_editor(steps, {.picture = path});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "do: pick-row:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "do: press:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "do: type:"), -1) << all;
    EXPECT_EQ(index_of_prefix(log, "guard:"), -1) << all;
    const QRegularExpression report("^image: .* \\| 400x300 \\| zoom (\\d+) \\| dirty 1 \\| tool 12$");
    const QStringList reports = lines_with_prefix(log, "image: ");
    ASSERT_EQ(reports.size(), 1) << all;
    const QRegularExpressionMatch m = report.match(reports[0]);
    ASSERT_TRUE(m.hasMatch()) << all;

    // The two words, each in the rows below its click.
    const double zoom = m.captured(1).toDouble();
    const int middle = static_cast<int>(std::lround(70 * 100 / zoom));
    const QImage picture(back);
    ASSERT_FALSE(picture.isNull()) << all;
    const Ink above = ink_in_rows(picture, 0, middle);
    const Ink below = ink_in_rows(picture, middle, picture.height());
    ASSERT_GT(above.box.width(), 40) << all;
    ASSERT_GT(below.box.width(), 40) << all;

    // The resolution at which the first face draws the word as wide as the
    // program did; every face drawn at it, the second word is the nearest
    // in width and in dark pixels to the second face, and close to it.
    const Ink first_at_72 = drawn_ink(first, 72);
    const double dpi = 72.0 * above.box.width() / first_at_72.box.width();
    const Ink reference = drawn_ink(first, dpi);
    const auto distance = [&](const Ink& drawn) {
        const double width = drawn.box.width() * above.box.width() / double(reference.box.width());
        const double dark = drawn.dark * above.dark / double(reference.dark);
        return std::hypot(below.box.width() / width - 1, below.dark / dark - 1, below.lean - drawn.lean);
    };
    QString nearest;
    double nearest_distance = 1e9;
    std::string table;
    for (const Face& face : faces) {
        const double d = distance(drawn_ink(face, dpi));
        table += (face.family + " " + face.style + ": " + QString::number(d, 'f', 3) + "\n").toStdString();
        if (d < nearest_distance) {
            nearest_distance = d;
            nearest = face.family + " " + face.style;
        }
    }
    EXPECT_EQ(nearest, second.family + " " + second.style) << table;
    EXPECT_LT(nearest_distance, 0.02) << table;
    EXPECT_FALSE(QImage(shot).isNull());
}

// Each list's choice both from its first row and to a later one, and the
// style list's every row; the two faces of a case never draw alike.
INSTANTIATE_TEST_SUITE_P(Faces, FontListsEndToEnd,
                         ::testing::Values(Choices{{"DejaVu Sans", "Normal"}, {"DejaVu Serif", "Bold"}},
                                           Choices{{"DejaVu Serif", "Normal"}, {"DejaVu Sans Mono", "Italic"}},
                                           Choices{{"DejaVu Sans Mono", "Bold"}, {"DejaVu Sans", "Bold Italic"}},
                                           Choices{{"DejaVu Serif", "Bold Italic"}, {"DejaVu Serif", "Italic"}}));

}  // namespace
