// The project's own Templates.dat (data/Templates.dat), as it is installed
// into the shared folder: it loads, names every default template, fits its
// paper, and its certified templates print at the sizes of the real media.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "covers/covers_fixture.h"
#include "covers/mod_templates.h"
#include "covers/paper_sizes.h"
#include "platform/print/paper_codes.h"
#include "platform/print/qt_printer_device.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QRectF>

#include <cmath>
#include <map>

namespace {

using C = TemplateCategory;

// Sets an environment variable until the end of the scope.
class ScopedEnv {
public:
    // The old state is read by the initializers, before the body overwrites it. Only the pointer
    // to the name is kept, so the name must outlive this object, as a string literal does.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    // A variable that was set to an empty value is put back as empty, and one that did not exist
    // is removed again; m_had tells the two apart, which m_old alone could not.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Reads the file from the source tree, without text translation, so that the line ends arrive as
// stored. A file that can't be opened gives an empty array, which SetUp turns into a failure.
QByteArray shipped_bytes()
{
    QFile f(QStringLiteral(JK_SOURCE_DIR "/data/Templates.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sizes of the real media each certified template is made for, in inches
// (width x height of each piece; a disc label's piece is the square around
// its 4.5 inch label).
struct Media {
    const char* what;
    QList<QSizeF> pieces;
};
// The key holds the category as well as the name, because "Avery [US] Regular" exists both as a
// disc label and as a jewel case. The print test looks up every certified template here and
// compares the totals, so certifying, renaming or withdrawing a template means changing this map
// too.
const std::map<std::pair<C, QString>, Media>& media_sizes()
{
    static const Media cd_labels{"two CD/DVD labels, 4.5 in across", {{4.5, 4.5}, {4.5, 4.5}}};
    // The order of the pieces matters: they are compared by index with the result of pieces(),
    // first piece first.
    static const Media jewel{"CD booklet front and tray card", {{4.72, 4.72}, {5.94, 4.65}}};
    static const Media dvd{"DVD case cover with spine", {{10.75, 7.25}}};
    static const Media inlay_one{"DVD in-lay, one panel", {{4.75, 7.125}}};
    static const Media inlay_two{"DVD in-lay, two panels", {{9.5, 7.125}}};
    static const Media minidisc{"mini-disc case insert", {{2.75, 2.75}}};
    static const Media vhs{"VHS sleeve with spine", {{9.5, 7.5}}};
    static const Media zip{"ZIP case cover with spine", {{8.25, 4.0}}};
    static const std::map<std::pair<C, QString>, Media> sizes = {
        {{C::disc, "Avery [US] Regular"}, cd_labels},
        {{C::disc, "Generic CD Label [A4]"}, cd_labels},
        {{C::jewel, "Avery [US] Regular"}, jewel},
        {{C::jewel, "Generic Jewel Case [A4]"}, jewel},
        {{C::dvd, "Alpha Single DVD Case [Legal]"}, dvd},
        {{C::dvd, "Generic DVD Case [Letter]"}, dvd},
        {{C::dvd, "Generic DVD Case [A4]"}, dvd},
        {{C::inlay, "No Fold Inlay"}, inlay_one},
        {{C::inlay, "No Fold Inlay [A4]"}, inlay_one},
        {{C::inlay, "Single Fold Inlay"}, inlay_two},
        {{C::inlay, "Single Fold Inlay [A4]"}, inlay_two},
        {{C::minidisc_jewel, "Generic Mini-Disc Case"}, minidisc},
        {{C::minidisc_jewel, "Generic Mini-Disc Case [A4]"}, minidisc},
        {{C::vhs, "Generic VHS"}, vhs},
        {{C::vhs, "Generic VHS [A4]"}, vhs},
        {{C::zipdisc, "Generic Zip Cover"}, zip},
        {{C::zipdisc, "Generic Zip Cover [A4]"}, zip},
    };
    return sizes;
}

// Disc labels and jewel inserts come from windows of CD media and print
// portrait; every other cover prints landscape.
int orientation_of(C category)
{
    return category == C::disc || category == C::jewel ? paper_codes::portrait : paper_codes::landscape;
}

// Reads the cell in the default locale. The tests therefore switch the locale before
// load_templates() and not between loading and reading. An unreadable cell records a failure and
// counts as 0, and the test goes on.
double inches(const TemplateTable& table, int row, int column)
{
    bool ok = false;
    const double v = QLocale().toDouble(table.cell(row, column), &ok);
    EXPECT_TRUE(ok) << table.name(row).toStdString() << " column " << column << ": "
                    << table.cell(row, column).toStdString();
    return v;
}

// The pieces of a template on a page of the given size, in inches from the
// page's top-left corner: the first piece TopX1 left of and TopY1 above the
// centre; the second TopX2 left of and TopY2 below it. A disc label is the
// square of its diameter Circle1 at each piece's corner.
QList<QRectF> pieces(C category, const TemplateTable& table, int row, QSizeF page)
{
    // For example, a 10.75 x 7.25 cover with TopX1 5.375 and TopY1 3.625 on an 11 x 8.5 page has
    // its centre at 5.5, 4.25 and its corner at 0.125, 0.625.
    const double cx = page.width() / 2;
    const double cy = page.height() / 2;
    QList<QRectF> out;
    const double w1 = inches(table, row, col_width1);
    const double h1 = inches(table, row, col_height1);
    const double x1 = cx - inches(table, row, col_top_x1);
    const double y1 = cy - inches(table, row, col_top_y1);
    const double w2 = inches(table, row, col_width2);
    const double h2 = inches(table, row, col_height2);
    const double x2 = cx - inches(table, row, col_top_x2);
    // The sign differs from y1: TopY2 counts downwards from the centre, so a positive value puts
    // the second piece in the lower half.
    const double y2 = cy + inches(table, row, col_top_y2);
    // A disc template gives two labels whatever its width and height columns hold; both take their
    // size from Circle1.
    if (category == C::disc) {
        const double d = inches(table, row, col_circle1);
        out.append(QRectF(x1, y1, d, d));
        out.append(QRectF(x2, y2, d, d));
        return out;
    }
    // A second piece needs both a width and a height above zero, so a template with either at 0
    // has one piece.
    out.append(QRectF(x1, y1, w1, h1));
    if (w2 > 0 && h2 > 0)
        out.append(QRectF(x2, y2, w2, h2));
    return out;
}

QSizeF paper_inches(const QString& paper_name, int orientation)
{
    // Twips are 1440 to the inch: legal landscape, 20160 x 12240 twips, becomes 14 x 8.5.
    return paper_codes::sheet_twips(paper_code(paper_name), orientation) / 1440.0;
}

// Puts a copy of the shipped file into the test's own shared folder, where load_templates() finds
// it, so the tests exercise the normal loading path and leave the source file alone.
class ShippedTemplates : public CoversFixture {
protected:
    void SetUp() override
    {
        // The base class comes first because the lines below use its root. The ASSERT keeps the
        // test body from running when the file could not be read.
        CoversFixture::SetUp();
        const QByteArray bytes = shipped_bytes();
        ASSERT_FALSE(bytes.isEmpty());
        root->write(QDir(root->root()).relativeFilePath(root->shared_dir() + "/Templates.dat"), bytes);
    }
};

TEST_F(ShippedTemplates, FileIsWindows1252WithCrLf)
{
    const QByteArray bytes = shipped_bytes();
    // A line feed without a carriage return raises only the second count, so equal counts mean
    // that every line ends in CR LF.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

TEST_F(ShippedTemplates, LoadWithoutFailureAndNameEveryDefaultTemplate)
{
    // The second round repeats everything with a decimal comma, which shows that loading and
    // reading the numbers agree in either locale.
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German locale" : "C locale");
        // Holds the default locale for the end of the round. The checks in between are EXPECTs,
        // which don't leave the function; an ASSERT could return early and leave German set for
        // later tests.
        const QLocale saved;
        if (german)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Drops the messages of the round before, so the emptiness check speaks for this load
        // alone.
        prompts.clear_texts();
        load_templates();
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" | ").toStdString();
        EXPECT_EQ(template_version, "1.0.6");
        // The version must reach the registry record as well as the variable.
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::templates_record, "version"), "1.0.6");

        int total = 0;
        for (const TemplateCategoryInfo& info : template_categories()) {
            SCOPED_TRACE(info.name.toStdString());
            const TemplateTable& table = template_table(info.category);
            total += table.count();
            EXPECT_TRUE(table.find(info.default_template).matched) << info.default_template.toStdString();
            bool letter = false;
            bool a4 = false;
            QStringList names;
            // Rows count from 1, so the last one is count() itself.
            for (int row = 1; row <= table.count(); ++row) {
                const QString paper_text = table.cell(row, col_paper_size);
                // Going from name to code and back gives the same text only for a name the paper
                // table knows, spelled exactly as it is there.
                EXPECT_EQ(paper_name(paper_code(paper_text)), paper_text) << "a known paper name";
                letter = letter || paper_text == paper::letter;
                a4 = a4 || paper_text == paper::a4;
                EXPECT_TRUE(table.cell(row, col_certified) == "True" || table.cell(row, col_certified) == "False");
                EXPECT_FALSE(names.contains(table.name(row))) << "one name once per category";
                names.append(table.name(row));
                // Relies on the measurement columns being numbered without gaps from col_top_x1 to
                // col_circle2. The value is dropped; the check is the EXPECT inside inches().
                for (int column = col_top_x1; column <= col_circle2; ++column)
                    inches(table, row, column);  // every measurement reads as a number
            }
            EXPECT_TRUE(letter) << "a template for letter stock";
            EXPECT_TRUE(a4) << "a template for A4 stock";
        }
        // A section whose Type fits no category would be counted as read but sit in no table,
        // leaving the sum short.
        EXPECT_EQ(total, template_section_count) << "every section has a known Type";
        QLocale::setDefault(saved);
    }
}

TEST_F(ShippedTemplates, EveryPieceLiesInsideItsPaper)
{
    for (const bool german : {false, true}) {
        const QLocale saved;
        if (german)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        load_templates();
        for (const TemplateCategoryInfo& info : template_categories()) {
            const TemplateTable& table = template_table(info.category);
            for (int row = 1; row <= table.count(); ++row) {
                SCOPED_TRACE(info.name.toStdString() + ": " + table.name(row).toStdString());
                // This is the whole sheet, without a printer's margins, turned the way the
                // category prints.
                const QSizeF page = paper_inches(table.cell(row, col_paper_size), orientation_of(info.category));
                const QRectF sheet(QPointF(0, 0), page);
                for (const QRectF& piece : pieces(info.category, table, row, page)) {
                    // QRectF::contains counts the edges as inside, so a piece that ends exactly at
                    // the edge of the paper passes.
                    EXPECT_TRUE(sheet.contains(piece))
                        << piece.x() << "," << piece.y() << " " << piece.width() << "x" << piece.height() << " on "
                        << page.width() << "x" << page.height();
                }
                if (info.category != C::disc && info.category != C::jewel) {
                    // One-piece covers are centred, so that every renderer
                    // puts them where the cut lines (laid out from the page
                    // centre) frame them.
                    EXPECT_DOUBLE_EQ(inches(table, row, col_top_x1) * 2, inches(table, row, col_width1));
                    EXPECT_DOUBLE_EQ(inches(table, row, col_top_y1) * 2, inches(table, row, col_height1));
                }
                if (info.category == C::disc) {
                    // The hole lies inside the label.
                    EXPECT_GT(inches(table, row, col_circle1), inches(table, row, col_circle2));
                    // A hole of 0 would pass the comparison above, so it is ruled out separately.
                    EXPECT_GT(inches(table, row, col_circle2), 0);
                }
            }
        }
        QLocale::setDefault(saved);
    }
}

// What a renderer paints for a piece: the picture stretched into the
// piece's rectangle. A disc label's picture is a black ring: the label with
// its hole.
QImage piece_picture(C category, double outer, double inner)
{
    // A few black pixels are enough, since the picture is stretched over the whole piece and only
    // its outline is measured.
    if (category != C::disc) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    }
    QImage image(900, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);
    // The ring touches all four edges of the image, so the bounds of its ink on the page equal the
    // piece's rectangle.
    g.drawEllipse(QRectF(0, 0, 900, 900));
    // Scales the hole to the image: with an outer diameter of 4.5 and an inner one of 1.5 it is
    // 300 pixels wide and runs from 300 to 600.
    const double hole = 900 * inner / outer;
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(450 - hole / 2, 450 - hole / 2, hole, hole));
    return image;
}

TEST_F(ShippedTemplates, CertifiedTemplatesPrintAtTheSizesOfTheirMedia)
{
    // Both variables are set before the device is created and, being declared first, are put back
    // only after it is destroyed.
    const ScopedEnv pdf_dir("JACKETEER_PDF_DIR", (root->root() + "/pdf").toLocal8Bit());
    const ScopedEnv printers("JACKETEER_PRINTERS", "Templates PDF");
    QtPrinterDevice device;
    set_printer(&device);  // the fixture's TearDown takes it away again

    load_templates();
    // One pixel is 0.01 inch, so the tolerance of 0.025 inch below allows two and a half pixels
    // for rounding and soft edges.
    const int dpi = 100;
    int checked = 0;
    for (const TemplateCategoryInfo& info : template_categories()) {
        const TemplateTable& table = template_table(info.category);
        for (int row = 1; row <= table.count(); ++row) {
            if (table.cell(row, col_certified) != "True")
                continue;
            const QString name = table.name(row);
            SCOPED_TRACE(info.name.toStdString() + ": " + name.toStdString());
            const auto media = media_sizes().find({info.category, name});
            // A certified template without an entry in media_sizes() stops the test, which also
            // protects the use of media on the next line.
            ASSERT_NE(media, media_sizes().end()) << "a certified template needs a printed check";
            const QList<QSizeF>& expected = media->second.pieces;

            // As the renderers do: orientation, the template's paper, then
            // the pieces placed from the centre of the printable page.
            ASSERT_TRUE(device.set_orientation(orientation_of(info.category)));
            ASSERT_TRUE(set_printer_paper(table.cell(row, col_paper_size)));
            // Read after orientation and paper are set, because both change the page size. The
            // device reports twips.
            const QSizeF page(device.scale_width() / 1440.0, device.scale_height() / 1440.0);
            const QList<QRectF> placed = pieces(info.category, table, row, page);
            // Must hold before the loop below indexes expected with the positions of placed.
            ASSERT_EQ(placed.size(), expected.size());
            const QImage picture =
                piece_picture(info.category, inches(table, row, col_circle1), inches(table, row, col_circle2));
            for (const QRectF& p : placed) {
                // The device takes twips: a 4.5 inch label is painted 6480 wide. Each edge is
                // rounded to a whole twip, far below the tolerance.
                ASSERT_TRUE(device.paint_picture(picture, std::round(p.x() * 1440), std::round(p.y() * 1440),
                                                 std::round(p.width() * 1440), std::round(p.height() * 1440)));
            }
            // Ends the document, so that each template has a PDF of its own and last_output_file()
            // names a finished one.
            ASSERT_TRUE(device.end_doc()) << device.last_error().toStdString();

            // The type key and the row keep the page images of different templates apart.
            const QString png = artifacts_dir("templates") + QStringLiteral("/%1-%2.png").arg(info.type_key).arg(row);
            const std::optional<PdfInfo> pdf = pdf_info(device.last_output_file());
            ASSERT_TRUE(pdf);
            const QSizeF paper = paper_inches(table.cell(row, col_paper_size), orientation_of(info.category));
            // PDF sizes are in points, 72 to the inch, so 792 points are 11 inches.
            EXPECT_NEAR(pdf->page_sizes.at(0).width() / 72, paper.width(), 0.01);
            EXPECT_NEAR(pdf->page_sizes.at(0).height() / 72, paper.height(), 0.01);
            const QImage image = pdf_page_image(device.last_output_file(), 1, dpi, png);
            ASSERT_FALSE(image.isNull());
            for (qsizetype i = 0; i < placed.size(); ++i) {
                const QRectF& p = placed.at(i);
                // Looks 15 pixels, or 0.15 inch, beyond the piece on every side. Without that
                // border a piece printed too large would be cut to the expected size and pass; a
                // much wider one could take in ink of the neighbouring piece.
                const QRect search =
                    QRectF(p.x() * dpi - 15, p.y() * dpi - 15, p.width() * dpi + 30, p.height() * dpi + 30)
                        .toAlignedRect();
                const QRect printed = dark_bounds(image, 128, search);
                ASSERT_FALSE(printed.isEmpty()) << "piece " << i + 1;
                // Size is held against the real media, not against the template's own numbers, so
                // a wrong measurement in the file shows up here. The position below is held
                // against the placement computed by pieces().
                EXPECT_NEAR(printed.width() / double(dpi), expected.at(i).width(), 0.025) << "piece " << i + 1;
                EXPECT_NEAR(printed.height() / double(dpi), expected.at(i).height(), 0.025) << "piece " << i + 1;
                // The placement counts from the corner of the printable page and the image from
                // the corner of the sheet, so this also requires the two corners to coincide.
                EXPECT_NEAR(printed.left() / double(dpi), p.x(), 0.025) << "piece " << i + 1;
                EXPECT_NEAR(printed.top() / double(dpi), p.y(), 0.025) << "piece " << i + 1;
                if (info.category == C::disc) {
                    // The hole of Circle2 in the middle of the label.
                    const QPoint centre = printed.center();
                    // Diameter in pixels. With a Circle2 of 1.5 it is 150, and the two samples lie
                    // 72 and 78 pixels right of the centre: three inside the edge, where paper
                    // shows, and three outside, where ink does. The gap steps over the blended
                    // pixels of the edge itself.
                    const double hole = inches(table, row, col_circle2) * dpi;
                    EXPECT_GT(qGray(image.pixel(centre)), 200);
                    EXPECT_GT(qGray(image.pixel(centre.x() + int(hole / 2) - 3, centre.y())), 200);
                    EXPECT_LT(qGray(image.pixel(centre.x() + int(hole / 2) + 3, centre.y())), 60);
                }
            }
            ++checked;
        }
    }
    // Each certified template was found in the map, so a lower count means that an entry of
    // media_sizes() has no certified template of that name any more.
    EXPECT_EQ(checked, int(media_sizes().size()));
}

}  // namespace
