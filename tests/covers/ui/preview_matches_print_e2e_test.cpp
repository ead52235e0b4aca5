// The real jacketeer program: a DVD full cover in one cover window, another
// cover type in a second window (File > New > Case Cover Project), then
// back to the first window through the Window menu. File > Print Preview of
// the first window must show the page File > Print prints for it: the
// preview's sheet, rendered by the program, is held against the printed
// PDF page rendered by pdftoppm. The two pictures are kept in the build
// folder's artifacts/covers for a person to look at.

#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// The first window's picture: a blue no other picture has.
const QColor k_blue(30, 60, 150);

bool is_blue(QRgb c)
{
    return qBlue(c) > 110 && qRed(c) < 90 && qGreen(c) < 110;
}

// Where the blue picture lies on a page, as fractions of the page's width
// and height; std::nullopt when the page shows none of it.
std::optional<QRectF> blue_on_page(const QImage& page)
{
    int left = page.width();
    int top = page.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!is_blue(page.pixel(x, y)))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    const double w = page.width();
    const double h = page.height();
    return QRectF(QPointF(left / w, top / h), QPointF((right + 1) / w, (bottom + 1) / h));
}

std::string rect_text(const std::optional<QRectF>& r)
{
    if (!r)
        return "none";
    return QStringLiteral("%1,%2 to %3,%4")
        .arg(r->left(), 0, 'f', 3)
        .arg(r->top(), 0, 'f', 3)
        .arg(r->right(), 0, 'f', 3)
        .arg(r->bottom(), 0, 'f', 3)
        .toStdString();
}

struct OtherWindow {
    const char* name;       // for the artifacts
    const char* menu_item;  // the Cover Templates item of the second window's type
    int pictures;           // how many pictures the second window takes
};

class PreviewMatchesPrint : public ProgramEndToEnd, public ::testing::WithParamInterface<OtherWindow> {
protected:
    QString write_picture(const QString& name, const QColor& colour) const
    {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = inst->root() + "/" + name;
        image.save(path);
        return path;
    }

    QStringList pdfs() const
    {
        QStringList paths;
        const QDir folder(inst->root() + "/pdf");
        for (const QString& name : folder.entryList({"*.pdf"}, QDir::Files, QDir::Name))
            paths << folder.filePath(name);
        return paths;
    }
};

// The preview's sheet (pic_paper) cut out of the grab of the preview
// window: the box stands at 240, 480 twips, 15 twips to the pixel.
QImage preview_sheet(const QImage& window, const QStringList& log)
{
    const int line = index_of_prefix(log, "preview: ");
    if (line < 0)
        return {};
    const QRegularExpressionMatch m = QRegularExpression(" box=(\\d+)x(\\d+) ").match(log[line]);
    if (!m.hasMatch())
        return {};
    const QRect box(240 / 15, 480 / 15, m.captured(1).toInt() / 15, m.captured(2).toInt() / 15);
    return window.copy(box);
}

TEST_P(PreviewMatchesPrint, PreviewOfAFullCoverShowsThePrintedPage)
{
    const OtherWindow other = GetParam();
    const QString blue = write_picture("blue.png", k_blue);
    const QString red = write_picture("red.png", QColor(150, 40, 40));
    const QString green = write_picture("green.png", QColor(40, 150, 40));
    const QString shot = fresh_artifact("covers", QStringLiteral("preview_beside_%1.png").arg(other.name));
    QStringList script = {
        "print_dialog: Test PDF",
        "nag: ok",
        "do: menu mnu_file_new_cover",
        "do: menu mnu_mode_case_1",
        "do: drop " + blue,
        "do: menu mnu_file_new_cover",
        QStringLiteral("do: menu ") + other.menu_item,
        "do: drop " + red + (other.pictures > 1 ? " " + green : QString()),
        "do: window-menu Cover 1",
        "do: report items mnu_cover_templates",
        "do: preview " + shot,
        "do: menu mnu_file_print",
        "do: close",
    };
    ASSERT_EQ(run_code(script), 0) << log_text();
    const QStringList log = inst->log_lines();

    // The Cover Templates menu marks the type of the window the user works in.
    const QStringList marks = lines(log, "items: ");
    ASSERT_EQ(marks.size(), 1) << log_text();
    EXPECT_TRUE(marks[0].contains("mnu_mode_case_1=shown,checked")) << marks[0].toStdString();
    EXPECT_FALSE(marks[0].contains(QStringLiteral("%1=shown,checked").arg(other.menu_item))) << marks[0].toStdString();

    const QImage window(shot);
    ASSERT_FALSE(window.isNull()) << log_text();
    const QImage sheet = preview_sheet(window, log);
    ASSERT_FALSE(sheet.isNull()) << log_text();
    sheet.save(fresh_artifact("covers", QStringLiteral("preview_sheet_beside_%1.png").arg(other.name)));

    // Each open window prints as a document of its own: the first window's
    // is the page that shows its blue picture.
    QImage printed;
    for (const QString& pdf : pdfs()) {
        const QImage page = pdf_page_colour_image(pdf, 1, 36);
        if (!page.isNull() && blue_on_page(page)) {
            printed = page;
            page.save(fresh_artifact("covers", QStringLiteral("printed_beside_%1.png").arg(other.name)));
        }
    }
    ASSERT_FALSE(printed.isNull()) << log_text();

    // The same sheet: its shape is the printed page's.
    EXPECT_NEAR(double(sheet.width()) / sheet.height(), double(printed.width()) / printed.height(), 0.03);
    const std::optional<QRectF> shown = blue_on_page(sheet);
    const std::optional<QRectF> paper = blue_on_page(printed);
    ASSERT_TRUE(paper);
    ASSERT_TRUE(shown) << "the preview shows no cover; printed at " << rect_text(paper);
    // The same place: the preview draws at 480 units per inch on a box that
    // keeps the paper's shape, a few percent off the paper's own scale.
    const double tolerance = 0.04;
    EXPECT_NEAR(shown->left(), paper->left(), tolerance) << rect_text(shown) << " / " << rect_text(paper);
    EXPECT_NEAR(shown->top(), paper->top(), tolerance) << rect_text(shown) << " / " << rect_text(paper);
    EXPECT_NEAR(shown->right(), paper->right(), tolerance) << rect_text(shown) << " / " << rect_text(paper);
    EXPECT_NEAR(shown->bottom(), paper->bottom(), tolerance) << rect_text(shown) << " / " << rect_text(paper);
}

INSTANTIATE_TEST_SUITE_P(OtherWindowTypes, PreviewMatchesPrint,
                         ::testing::Values(OtherWindow{"no_fold_inlay", "mnu_mode_dvd_no_fold", 1},
                                           OtherWindow{"split_cover", "mnu_mode_dvd_back", 1}),
                         [](const ::testing::TestParamInfo<OtherWindow>& info) {
    return std::string(info.param.name);
});

}  // namespace
