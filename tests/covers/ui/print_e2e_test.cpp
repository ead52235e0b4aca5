// The real jacketeer program in a temporary installation with the shipped
// templates, printing covers to the virtual PDF printer; the pages are
// rendered with pdftoppm and kept in the build folder's artifacts/covers.

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "covers/ui/page_pixels.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

struct PrintSettings {
    QString mode;
    QString media_type;
    bool cut_lines = true;
    QString printer = QStringLiteral("Test PDF");
    bool delete_covers = false;
};

// settings.dat of the installation: the cover type and media type, the
// saved printer ("Test PDF" unless named) at 300 dots per inch, one copy.
void write_settings(const PrintSettings& p)
{
    const SettingsRecord saved = settings;
    load_settings();
    settings.Mode = p.mode;
    settings.Case_Type = p.mode == cover_mode::dvd_full_cover ? case_size::one_or_two : QString();
    settings.Download_Mode = p.media_type;
    settings.Save_Printer = true;
    settings.Selected_Printer = p.printer;
    settings.Quality = QStringLiteral("300");
    settings.Print_Copies = 1;
    settings.CutLines = p.cut_lines;
    settings.FoldLines = false;
    settings.Delete_Covers = p.delete_covers;
    save_settings();
    settings = saved;
}

QString write_picture(const Installation& inst, const QString& name, int grey)
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(QColor(grey, grey, grey));
    const QString path = inst.root() + "/" + name;
    image.save(path);
    return path;
}

QString printed_pdf(const Installation& inst)
{
    const QStringList log = inst.log_lines();
    const int i = index_of_prefix(log, "pdf: ");
    return i < 0 ? QString() : log[i].mid(5);
}

void expect_near_rect(const QRect& got, double left, double top, double right, double bottom, double tolerance)
{
    EXPECT_NEAR(got.left(), left, tolerance);
    EXPECT_NEAR(got.top(), top, tolerance);
    EXPECT_NEAR(got.right(), right, tolerance);
    EXPECT_NEAR(got.bottom(), bottom, tolerance);
}

// Drops the two pictures on a new cover window and prints it; page is the
// printed letter page (612 x 792 points) rendered at dpi and kept in the
// artifacts as artifact.
void print_two_pictures(Installation& inst, const QString& first, const QString& second, const QString& artifact,
                        int dpi, QImage& page)
{
    inst.set_script({"do: menu mnu_file_new_cover", "do: drop " + first + " " + second, "do: print", "do: close"});
    ASSERT_EQ(inst.run("jacketeer", {}, 30000), 0) << inst.log_lines().join('\n').toStdString();

    const QString pdf = printed_pdf(inst);
    ASSERT_FALSE(pdf.isEmpty()) << inst.log_lines().join('\n').toStdString();
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->page_sizes.value(0).width(), 612, 0.5);
    EXPECT_NEAR(info->page_sizes.value(0).height(), 792, 0.5);

    page = pdf_page_image(pdf, 1, dpi, artifacts_dir("covers") + "/" + artifact);
    ASSERT_FALSE(page.isNull());
}

TEST(CoverPrintEndToEnd, DvdFullCoverPrintsOnLegalLandscapeWithItsCutLines)
{
    Installation inst;
    write_settings({cover_mode::dvd_full_cover, "DVD"});
    // A light picture: only the cut lines are darker than mid grey.
    const QString picture = write_picture(inst, "cover.png", 200);
    ASSERT_EQ(inst.run("jacketeer", {"/p", picture}, 30000), 0) << inst.log_lines().join('\n').toStdString();

    const QString pdf = printed_pdf(inst);
    ASSERT_FALSE(pdf.isEmpty()) << inst.log_lines().join('\n').toStdString();
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->pages, 1);
    EXPECT_NEAR(info->page_sizes[0].width(), 1008, 0.5);
    EXPECT_NEAR(info->page_sizes[0].height(), 612, 0.5);

    const int dpi = 144;
    const QImage page = pdf_page_image(pdf, 1, dpi, artifacts_dir("covers") + "/dvd_full_cover.png");
    ASSERT_FALSE(page.isNull());
    // The template puts the cover at 2340, 900, 15480 x 10440 twips; the cut
    // lines run across the page at x 2340 and 17815, y 900 and 11335.
    const QRect vertical = dark_bounds(page, 128, QRect(0, 0, page.width(), int(px(800, dpi))));
    expect_near_rect(vertical, px(2340, dpi), 0, px(17815, dpi), px(800, dpi) - 1, 3);
    const QRect horizontal = dark_bounds(page, 128, QRect(0, 0, int(px(2200, dpi)), page.height()));
    expect_near_rect(horizontal, 0, px(900, dpi), px(2200, dpi) - 1, px(11335, dpi), 3);
    // The picture fills the rectangle between them.
    const QRect inner(int(px(3000, dpi)), int(px(1500, dpi)), int(px(14000, dpi)), int(px(9000, dpi)));
    const QRect picture_bounds = dark_bounds(page, 230, inner);
    EXPECT_EQ(picture_bounds, inner);
    EXPECT_NEAR(qGray(page.pixel(int(px(10080, dpi)), int(px(6120, dpi)))), 200, 3);
    // Outside the cover the sheet is white.
    EXPECT_GT(qGray(page.pixel(int(px(1000, dpi)), int(px(6120, dpi)))), 250);
}

TEST(CoverPrintEndToEnd, AJpegCoverReachesThePdfAsTheFilesOwnBytes)
{
    Installation inst;
    write_settings({cover_mode::dvd_full_cover, "DVD"});
    QImage image(900, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / image.width(), y * 255 / image.height(), 160));
    const QString picture = inst.root() + "/cover.jpg";
    ASSERT_TRUE(image.save(picture, "JPEG", 90));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(inst.run("jacketeer", {"/p", picture}, 30000), 0) << inst.log_lines().join('\n').toStdString();

    const QString pdf = printed_pdf(inst);
    ASSERT_FALSE(pdf.isEmpty()) << inst.log_lines().join('\n').toStdString();
    QByteArray complaint;
    const QList<QByteArray> embedded = pdf_embedded_jpegs(pdf, &complaint);
    EXPECT_EQ(complaint, QByteArray());
    ASSERT_EQ(embedded.size(), 1);
    EXPECT_EQ(embedded.first(), bytes);
    // The page still shows the cover where the template puts it.
    const int dpi = 72;
    const QImage page = pdf_page_image(pdf, 1, dpi, artifacts_dir("covers") + "/dvd_full_cover_jpeg.png");
    ASSERT_FALSE(page.isNull());
    const QRect inner(int(px(3000, dpi)), int(px(1500, dpi)), int(px(14000, dpi)), int(px(9000, dpi)));
    EXPECT_EQ(dark_bounds(page, 250, inner), inner);
}

TEST(CoverPrintEndToEnd, DiscLabelPrintsPortraitWithTwoLabelSquares)
{
    Installation inst;
    write_settings({cover_mode::disc_label, "CD"});
    const QString a = write_picture(inst, "label1.png", 40);
    const QString b = write_picture(inst, "label2.png", 90);

    const int dpi = 72;
    QImage page;
    ASSERT_NO_FATAL_FAILURE(print_two_pictures(inst, a, b, "disc_label.png", dpi, page));
    // "Avery [US] Regular": 4.5 inch squares at 2880, 720 and 2880, 8640.
    const int middle = int(px(7920, dpi));
    const QRect first = dark_bounds(page, 128, QRect(0, 0, page.width(), middle));
    const QRect second = dark_bounds(page, 128, QRect(0, middle, page.width(), page.height() - middle));
    expect_near_rect(first, px(2880, dpi), px(720, dpi), px(9360, dpi) - 1, px(7200, dpi) - 1, 2);
    expect_near_rect(second, px(2880, dpi), px(8640, dpi), px(9360, dpi) - 1, px(15120, dpi) - 1, 2);
    // Label 1 from the first picture dropped, label 2 from the second.
    EXPECT_NEAR(qGray(page.pixel(first.center())), 40, 3);
    EXPECT_NEAR(qGray(page.pixel(second.center())), 90, 3);
}

TEST(CoverPrintEndToEnd, JewelCasePrintsFrontAndBackWithTheirOutlines)
{
    Installation inst;
    write_settings({cover_mode::jewel_case, "VCD"});
    const QString front = write_picture(inst, "front.png", 180);
    const QString back = write_picture(inst, "back.png", 215);

    const int dpi = 72;
    QImage page;
    ASSERT_NO_FATAL_FAILURE(print_two_pictures(inst, front, back, "jewel_case.png", dpi, page));
    // "Avery [US] Regular" jewel template: the square front at 2722, 720,
    // 6797 x 6797, the wider back at 1843, 8280, 8554 x 6696; each outlined.
    const int middle = int(px(7900, dpi));
    const QRect first = dark_bounds(page, 128, QRect(0, 0, page.width(), middle));
    const QRect second = dark_bounds(page, 128, QRect(0, middle, page.width(), page.height() - middle));
    expect_near_rect(first, px(2722, dpi), px(720, dpi), px(9519, dpi), px(7517, dpi), 2);
    expect_near_rect(second, px(1843, dpi), px(8280, dpi), px(10397, dpi), px(14976, dpi), 2);
    EXPECT_NEAR(qGray(page.pixel(first.center())), 180, 3);
    EXPECT_NEAR(qGray(page.pixel(second.center())), 215, 3);
}

// Drops the pictures on a new cover window, prints with File > Print and
// closes; the one printed page rendered at dpi and kept in the artifacts.
void print_through_the_menu(Installation& inst, const QStringList& pictures, const QString& artifact, int dpi,
                            QImage& page, QSizeF page_points, const QString& cover_type_item = {})
{
    QStringList script = {"do: menu mnu_file_new_cover"};
    if (!cover_type_item.isEmpty())
        script << "do: menu " + cover_type_item;
    script << "do: drop " + pictures.join(' ') << "do: menu mnu_file_print"
           << "do: close";
    inst.set_script(script);
    ASSERT_EQ(inst.run("jacketeer", {}, 30000), 0) << inst.log_lines().join('\n').toStdString();
    const QString pdf = printed_pdf(inst);
    ASSERT_FALSE(pdf.isEmpty()) << inst.log_lines().join('\n').toStdString();
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->pages, 1);
    EXPECT_NEAR(info->page_sizes[0].width(), page_points.width(), 0.5);
    EXPECT_NEAR(info->page_sizes[0].height(), page_points.height(), 0.5);
    page = pdf_page_image(pdf, 1, dpi, artifacts_dir("covers") + "/" + artifact);
    ASSERT_FALSE(page.isNull());
}

// Delete_Covers deletes downloaded pictures: the user's own picture is
// kept, and nothing says a picture was deleted.
TEST(CoverPrintEndToEnd, PrintingTheUsersOwnPictureWithDeleteCoversKeepsItAndSaysNothingWasDeleted)
{
    Installation inst;
    PrintSettings p{cover_mode::dvd_full_cover, "DVD"};
    p.delete_covers = true;
    write_settings(p);
    const QString picture = write_picture(inst, "cover.png", 200);
    ASSERT_EQ(inst.run("jacketeer", {"/p", picture}, 30000), 0) << inst.log_lines().join('\n').toStdString();
    const std::string log = inst.log_lines().join('\n').toStdString();
    ASSERT_FALSE(printed_pdf(inst).isEmpty()) << log;
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_FALSE(inst.log_lines().filter("Cover sent to the printer").isEmpty()) << log;
    EXPECT_TRUE(inst.log_lines().filter("picture was deleted").isEmpty()) << log;
}

// A template whose cover reaches the top of the page: the paper message is
// the one report of the failed print, no log line adds a second account.
TEST(CoverPrintEndToEnd, PaperTooSmallIsToldOnceWithoutACoverFailureInTheLog)
{
    Installation inst;
    write_settings({cover_mode::dvd_full_cover, "DVD"});
    {
        // The user's own measures: 4.25 inches up from the centre of a
        // landscape legal page is its top edge.
        const QString templates = inst.shared_dir() + "/Templates.dat";
        QByteArray text = read_bytes(templates);
        // A copy of its own, whatever the installation put there.
        ASSERT_TRUE(QFile::remove(templates));
        const QByteArray row = "Template_Name=Alpha Single DVD Case [Legal]\r\nTopX1=5.375\r\nTopY1=3.625";
        ASSERT_TRUE(text.contains(row));
        text.replace(row, "Template_Name=Alpha Single DVD Case [Legal]\r\nTopX1=5.375\r\nTopY1=4.25");
        write_bytes(templates, text);
        const SettingsRecord saved = settings;
        load_settings();
        settings.DVD_Template = QStringLiteral("Alpha Single DVD Case [Legal]");
        settings.DVD_Paper = QStringLiteral("8 1/2 x 14");
        save_settings();
        settings = saved;
    }
    const QString picture = write_picture(inst, "cover.png", 200);
    // A print that failed leaves the window open.
    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer", {"/p", picture}, 30000), 0) << inst.log_lines().join('\n').toStdString();
    const QStringList log = inst.log_lines();
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(log.filter("prompt: Paper is too small for Print Dimensions").size(), 1) << text;
    EXPECT_TRUE(log.filter("could not be drawn").isEmpty()) << text;
}

// jacketeer /p of a print list that is not there says so, prints nothing
// and, ending after the command-line print as a new user's settings ask,
// tells whoever ran it through its exit status.
TEST(CoverPrintEndToEnd, PrintingAListThatDoesNotExistSaysSo)
{
    Installation inst;
    write_settings({cover_mode::dvd_full_cover, "DVD"});
    const QString missing = inst.root() + "/no such list.zpl";
    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer", {"/p", missing}, 30000), 2) << inst.log_lines().join('\n').toStdString();
    const QStringList log = inst.log_lines();
    const std::string text = log.join('\n').toStdString();
    EXPECT_EQ(log.filter("prompt: File Not Found\\n\\n" + missing + "\\nNo covers were queued.").size(), 1) << text;
    EXPECT_TRUE(printed_pdf(inst).isEmpty()) << text;
}

// A printed.hst that is a link or a FIFO is left alone; the log says once
// in a run that prints are not recorded, however many covers print.
TEST(CoverPrintEndToEnd, AHistoryThatIsNoPlainFileIsLeftAloneAndTheLogSaysSoOnce)
{
    struct Case {
        const char* name;
        bool fifo;
    } cases[] = {{"a link", false}, {"a FIFO", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst;
        write_settings({cover_mode::dvd_full_cover, "DVD"});
        const QString history = inst.program_dir() + "/printed.hst";
        const QString elsewhere = inst.write("elsewhere.txt", "the user's own text");
        if (c.fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(history).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(elsewhere, history));
        const QString picture = write_picture(inst, "cover.png", 200);
        inst.set_script({"do: menu mnu_file_new_cover", "do: drop " + picture, "do: print", "do: print", "do: close"});
        ASSERT_EQ(inst.run("jacketeer", {}, 30000), 0) << inst.log_lines().join('\n').toStdString();
        const QStringList log = inst.log_lines();
        const std::string text = log.join('\n').toStdString();
        EXPECT_EQ(log.filter("Cover sent to the printer").size(), 2) << text;
        EXPECT_EQ(log.filter("Printed covers are not recorded: " + history).size(), 1) << text;
        EXPECT_EQ(read_bytes(elsewhere), "the user's own text");
        const QFileInfo left(history);
        EXPECT_TRUE(c.fifo ? !left.isFile() && left.exists() : left.isSymLink());
    }
}

// Without any paper template File > Print says why nothing prints.
TEST(CoverPrintEndToEnd, PrintWithNoTemplatesLoadedShowsAMessage)
{
    Installation inst;
    write_settings({cover_mode::dvd_full_cover, "DVD"});
    // The user's file with every template taken out.
    const QString templates = inst.shared_dir() + "/Templates.dat";
    ASSERT_TRUE(QFile::remove(templates));
    write_bytes(templates, "[TEMPLATE_INFO]\r\nVersion=1.0.6\r\n\r\n[TEMPLATE_COUNT]\r\nCount=0\r\n");
    const QString picture = write_picture(inst, "cover.png", 200);
    inst.set_script({"do: menu mnu_file_new_cover", "do: drop " + picture, "do: mark print", "do: menu mnu_file_print",
                     "do: close"});
    ASSERT_EQ(inst.run("jacketeer", {}, 30000), 0) << inst.log_lines().join('\n').toStdString();
    const QStringList log = inst.log_lines();
    const std::string text = log.join('\n').toStdString();
    const int print = index_of_prefix(log, "mark: print");
    ASSERT_GE(print, 0) << text;
    const QStringList said = log.mid(print).filter(QRegularExpression("^prompt: "));
    ASSERT_FALSE(said.isEmpty()) << text;
    EXPECT_TRUE(said.first().startsWith("prompt: No paper templates are loaded, so nothing can be printed.")) << text;
    EXPECT_TRUE(printed_pdf(inst).isEmpty()) << text;
}

TEST(CoverPrintEndToEnd, DiscLabelWithOnePicturePrintsLabelOneAndLeavesLabelTwoBlank)
{
    Installation inst;
    write_settings({cover_mode::disc_label, "CD"});
    const QString label = write_picture(inst, "label1.png", 40);
    const int dpi = 72;
    QImage page;
    ASSERT_NO_FATAL_FAILURE(print_through_the_menu(inst, {label}, "disc_label_one_picture.png", dpi, page, {612, 792}));
    // "Avery [US] Regular": label 1 at 2880, 720, 4.5 inches square; label 2
    // below it at 2880, 8640 stays white.
    const int middle = int(px(7920, dpi));
    const QRect first = dark_bounds(page, 128, QRect(0, 0, page.width(), middle));
    expect_near_rect(first, px(2880, dpi), px(720, dpi), px(9360, dpi) - 1, px(7200, dpi) - 1, 2);
    EXPECT_NEAR(qGray(page.pixel(first.center())), 40, 3);
    EXPECT_TRUE(dark_bounds(page, 250, QRect(0, middle, page.width(), page.height() - middle)).isEmpty());
    // A missing picture is no failure of the renderer.
    EXPECT_TRUE(inst.log_lines().filter("could not be drawn").isEmpty()) << inst.log_lines().join('\n').toStdString();
}

TEST(CoverPrintEndToEnd, JewelCaseWithItsFrontOnlyPrintsTheFrontAndItsOutline)
{
    Installation inst;
    write_settings({cover_mode::jewel_case, "VCD"});
    const QString front = write_picture(inst, "front.png", 180);
    const int dpi = 72;
    QImage page;
    ASSERT_NO_FATAL_FAILURE(print_through_the_menu(inst, {front}, "jewel_case_front_only.png", dpi, page, {612, 792}));
    // The square front at 2722, 720, 6797 x 6797 with its outline; the back's
    // place below stays white, without an outline.
    const int middle = int(px(7900, dpi));
    const QRect first = dark_bounds(page, 128, QRect(0, 0, page.width(), middle));
    expect_near_rect(first, px(2722, dpi), px(720, dpi), px(9519, dpi), px(7517, dpi), 2);
    EXPECT_NEAR(qGray(page.pixel(first.center())), 180, 3);
    EXPECT_TRUE(dark_bounds(page, 250, QRect(0, middle, page.width(), page.height() - middle)).isEmpty());
}

TEST(CoverPrintEndToEnd, SplitCoverInACdWindowPrintsLandscapeAtItsTrueWidth)
{
    Installation inst;
    // A CD window (the start-up lays it out as a disc label) switched to
    // the split cover prints portrait by its media type; the split cover on
    // the legal DVD template fits only legal landscape.
    write_settings({cover_mode::disc_label, "CD"});
    const QString back = write_picture(inst, "back.png", 70);
    const QString front = write_picture(inst, "front.png", 110);
    const int dpi = 144;
    QImage page;
    ASSERT_NO_FATAL_FAILURE(print_through_the_menu(inst, {back, front}, "split_cover_cd_window.png", dpi, page,
                                                   {1008, 612}, "mnu_mode_dvd_back"));
    // Across the middle of the cover only the pictures and the two upright
    // cut lines at its edges are dark.
    const QRect band(0, int(px(5000, dpi)), page.width(), int(px(2000, dpi)));
    const QRect cover = dark_bounds(page, 200, band);
    const double width_inches = (cover.right() + 1 - cover.left()) / double(dpi);
    EXPECT_NEAR(width_inches, 10.75, 0.03) << cover.left() << ".." << cover.right();
    EXPECT_NEAR(cover.left(), px(2340, dpi), 3);
    // Back with the spine on the left, front on the right.
    EXPECT_NEAR(qGray(page.pixel(int(px(4000, dpi)), int(px(6120, dpi)))), 70, 3);
    EXPECT_NEAR(qGray(page.pixel(int(px(15000, dpi)), int(px(6120, dpi)))), 110, 3);
}

TEST(CoverPrintEndToEnd, LargePictureShowsScaledInItsWindowAndPrintsAtItsFullDetail)
{
    Installation inst;
    write_settings({cover_mode::dvd_full_cover, "DVD"});
    // 3000 x 2000: red and blue above; below, stripes of 2 pixels black and
    // 2 white on the left, mid grey on the right. Only the whole picture
    // carries the stripes onto the page: any copy of it made smaller blends
    // them.
    const QRgb red = qRgb(210, 30, 30);
    const QRgb blue = qRgb(30, 40, 210);
    QImage picture(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < 2000; ++y)
        for (int x = 0; x < 3000; ++x)
            picture.setPixel(
                x, y,
                y < 1000 ? (x < 1500 ? red : blue)
                         : (x < 1500 ? ((x / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) : qRgb(128, 128, 128)));
    const QString path = inst.root() + "/large.png";
    ASSERT_TRUE(picture.save(path));
    const QString window = artifacts_dir("covers") + "/large_picture_window.png";
    QFile::remove(window);
    inst.set_script({"do: menu mnu_file_new_cover", "do: drop " + path, "do: grab " + window, "do: menu mnu_file_print",
                     "do: close"});
    ASSERT_EQ(inst.run("jacketeer", {}, 30000), 0) << inst.log_lines().join('\n').toStdString();

    // On the screen: the two upper halves side by side at the same size;
    // below, the stripes average mid grey as the grey beside them is.
    const QImage shot(window);
    ASSERT_FALSE(shot.isNull());
    const QRect left = colour_bounds(shot, red);
    const QRect right = colour_bounds(shot, blue);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(right.isEmpty());
    EXPECT_LT(left.width(), 1000);
    EXPECT_LE(std::abs(right.left() - (left.right() + 1)), 2);
    EXPECT_LE(std::abs(right.width() - left.width()), 2);
    EXPECT_LE(std::abs(right.top() - left.top()), 1);
    EXPECT_LE(std::abs(right.height() - left.height()), 1);
    const int below = left.bottom() + left.height() / 2;
    auto mean_grey = [&](const QRect& half) {
        double sum = 0;
        int n = 0;
        for (int x = half.left() + half.width() / 10; x < half.right() - half.width() / 10; ++x, ++n)
            sum += qGray(shot.pixel(x, below));
        return n ? sum / n : 0;
    };
    EXPECT_NEAR(mean_grey(left), 128, 10);
    EXPECT_NEAR(mean_grey(right), 128, 3);

    // On the page at 300 dots per inch, a page pixel a little larger than
    // a picture pixel: the stripes are there.
    const QString pdf = printed_pdf(inst);
    ASSERT_FALSE(pdf.isEmpty()) << inst.log_lines().join('\n').toStdString();
    const int dpi = 300;
    const QImage page = pdf_page_image(pdf, 1, dpi, artifacts_dir("covers") + "/large_picture_printed.png");
    ASSERT_FALSE(page.isNull());
    // The cover at 2340, 900, 15480 x 10440 twips.
    const int y = int(px(900 + 10440 * 0.75, dpi));
    auto span = [&](double from, double to) {
        int lo = 255;
        int hi = 0;
        for (int x = int(px(2340 + 15480 * from, dpi)); x < int(px(2340 + 15480 * to, dpi)); ++x) {
            lo = std::min(lo, qGray(page.pixel(x, y)));
            hi = std::max(hi, qGray(page.pixel(x, y)));
        }
        return std::pair(lo, hi);
    };
    const auto [stripes_lo, stripes_hi] = span(0.1, 0.4);
    EXPECT_LT(stripes_lo, 50);
    EXPECT_GT(stripes_hi, 205);
    const auto [grey_lo, grey_hi] = span(0.6, 0.9);
    EXPECT_NEAR(grey_lo, 128, 8);
    EXPECT_NEAR(grey_hi, 128, 8);
}

TEST(CoverPrintEndToEnd, TextCoverChosenInTheMenuPrintsItsTitleThroughFilePrint)
{
    Installation inst;
    write_settings({cover_mode::dvd_full_cover, "DVD"});
    const QString window = artifacts_dir("covers") + "/text_cover_menu_window.png";
    QFile::remove(window);
    inst.set_script({"do: menu mnu_file_new_cover", "do: menu mnu_mode_dvd_txt", "do: text-title The Matrix",
                     "do: grab " + window, "do: menu mnu_file_print", "do: close"});
    ASSERT_EQ(inst.run("jacketeer", {}, 30000), 0) << inst.log_lines().join('\n').toStdString();

    const QStringList log = inst.log_lines();
    // A new cover type for the window: the printer dialog came up first.
    EXPECT_GE(index_of_prefix(log, "print-dialog: "), 0) << log.join('\n').toStdString();
    EXPECT_FALSE(log.filter("Cover \"The Matrix\" printed").isEmpty()) << log.join('\n').toStdString();
    QFile history(inst.program_dir() + "/printed.hst");
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_EQ(history.readAll(), "The Matrix");

    const QString pdf = printed_pdf(inst);
    ASSERT_FALSE(pdf.isEmpty()) << log.join('\n').toStdString();
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->pages, 1);
    EXPECT_NEAR(info->page_sizes[0].width(), 1008, 0.5);
    EXPECT_NEAR(info->page_sizes[0].height(), 612, 0.5);
    constexpr int dpi = 100;
    const QImage page = pdf_page_image(pdf, 1, dpi, artifacts_dir("covers") + "/text_cover_printed.png");
    ASSERT_FALSE(page.isNull());
    // The cover at 2340, 900, 15480 x 10440 twips, drawn from the text
    // cover's box of 8560 x 5773 twips.
    auto on_page = [](double left, double top, double right, double bottom) {
        const double s = 15480.0 / 8560;
        auto x = [&](double t) { return int(px(2340 + t * s, dpi)); };
        auto y = [&](double t) { return int(px(900 + t * s, dpi)); };
        return QRect(QPoint(x(left), y(top)), QPoint(x(right), y(bottom)));
    };
    // The title down the spine, left of x 4525 from y 1900, and across the
    // front below y 2200; nothing dark above it on the front.
    EXPECT_FALSE(dark_bounds(page, 100, on_page(4165, 1900, 4525, 4000)).isEmpty());
    EXPECT_FALSE(dark_bounds(page, 100, on_page(5500, 2200, 8000, 2560)).isEmpty());
    EXPECT_TRUE(dark_bounds(page, 100, on_page(5500, 300, 8000, 2000)).isEmpty());
}

TEST(CoverPrintEndToEnd, SavedPrinterOutlivesARestart)
{
    Installation inst;
    inst.set_environment("JACKETEER_PRINTERS", "Other PDF;Test PDF");
    // The user prints without the printer dialog, so far on "Other PDF".
    write_settings({cover_mode::dvd_full_cover, "DVD", true, "Other PDF"});
    const QString picture = write_picture(inst, "cover.png", 200);
    const QString printed = "printer-settings: Selected_Printer=Test PDF Quality=300 Print_Copies=1 Save_Printer=True";

    // First run: File > Page Setup, "Test PDF" picked in the dialog, then a
    // print, which asks nothing.
    inst.set_script({"print_dialog: Test PDF", "do: menu mnu_file_page_setup", "do: menu mnu_file_new_cover",
                     "do: drop " + picture, "do: menu mnu_file_print", "do: report printer", "do: close"});
    ASSERT_EQ(inst.run("jacketeer", {}, 30000), 0) << inst.log_lines().join('\n').toStdString();
    QStringList log = inst.log_lines();
    const int setup = index_of_prefix(log, "print-dialog: ");
    ASSERT_GE(setup, 0) << log.join('\n').toStdString();
    EXPECT_TRUE(log[setup].contains(" | printer: Other PDF | ")) << log[setup].toStdString();
    EXPECT_EQ(index_of_prefix(log, "print-dialog: ", setup + 1), -1) << log.join('\n').toStdString();
    EXPECT_GT(index_of_prefix(log, "pdf: "), setup) << log.join('\n').toStdString();
    EXPECT_GE(index_of_prefix(log, printed), 0) << log.join('\n').toStdString();

    // Second run: the print goes to the printer picked before without the
    // dialog; Page Setup, opened after it, shows that printer chosen.
    QFile::remove(inst.log_path());
    inst.set_script({"print_dialog: cancel", "do: menu mnu_file_new_cover", "do: drop " + picture,
                     "do: menu mnu_file_print", "do: report printer", "do: menu mnu_file_page_setup", "do: close"});
    ASSERT_EQ(inst.run("jacketeer", {}, 30000), 0) << inst.log_lines().join('\n').toStdString();
    log = inst.log_lines();
    const int pdf = index_of_prefix(log, "pdf: ");
    ASSERT_GE(pdf, 0) << log.join('\n').toStdString();
    EXPECT_GE(index_of_prefix(log, printed), 0) << log.join('\n').toStdString();
    const int shown = index_of_prefix(log, "print-dialog: ");
    ASSERT_GT(shown, pdf) << log.join('\n').toStdString();
    EXPECT_TRUE(log[shown].contains(" | printer: Test PDF | ")) << log[shown].toStdString();
}

TEST(CoverPrintEndToEnd, PdfFolderDialogStartsInAFolderThatExistsAndTheFileIsNamed)
{
    Installation inst;
    // No folder from the environment: the PDF printer asks. The home folder
    // has no "Documents".
    const QString home = inst.root() + "/home";
    const QString out = inst.root() + "/out";
    QDir().mkpath(home);
    QDir().mkpath(out);
    inst.set_environment("JACKETEER_PDF_DIR", "");
    inst.set_environment("HOME", home);
    write_settings({cover_mode::dvd_full_cover, "DVD"});
    const QString picture = write_picture(inst, "Heat.jpg", 200);
    const QString shot = artifacts_dir("covers") + "/pdf_status_bar.png";
    struct Run {
        const char* name;
        QString start;  // where the folder dialog starts
    } runs[] = {
        {"first run: the home folder", home},
        {"second run: the folder chosen last", out},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        QFile::remove(inst.log_path());
        QFile::remove(shot);
        inst.set_script({"folder: " + out, "do: menu mnu_file_new_cover", "do: drop " + picture,
                         "do: menu mnu_file_print", "do: grab " + shot, "do: close"});
        ASSERT_EQ(inst.run("jacketeer", {}, 30000), 0) << inst.log_lines().join('\n').toStdString();
        const QStringList log = inst.log_lines();
        const int start = index_of_prefix(log, "pdf-folder-start: ");
        ASSERT_GE(start, 0) << log.join('\n').toStdString();
        EXPECT_EQ(log[start], "pdf-folder-start: " + r.start);
        const QString pdf = printed_pdf(inst);
        ASSERT_EQ(QFileInfo(pdf).absolutePath(), out);
        // The log names the file by its path; the status bar (the picture)
        // by its name.
        EXPECT_FALSE(log.filter("Cover sent to the printer: " + pdf).isEmpty()) << log.join('\n').toStdString();
        // The cover opened from a file goes by the file's name.
        EXPECT_FALSE(log.filter("Cover \"Heat.jpg\" printed").isEmpty()) << log.join('\n').toStdString();
        EXPECT_FALSE(QImage(shot).isNull());
    }
    QFile history(inst.program_dir() + "/printed.hst");
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_EQ(history.readAll(), "Heat.jpg\r\nHeat.jpg");
}


// File > Print to PDF killed at the commit of its file (the scripted test
// mode's JACKETEER_TEST_KILL_AT_COMMIT, for any PDF name): no PDF is in the
// folder, and the next print leaves only its own PDF, neither the hidden file
// of the killed print nor that of a print of an earlier version killed before
// its rename.
TEST(CoverPrintEndToEnd, APrintToPdfKilledAtItsCommitLeavesNoHiddenFileAfterTheNextPrint)
{
    Installation inst;
    write_settings({cover_mode::dvd_full_cover, "DVD"});
    const QString picture = write_picture(inst, "cover.png", 200);
    const QString out = inst.root() + "/pdf";
    ASSERT_TRUE(QDir().mkpath(out));
    const QString earlier = out + "/.jacketeer-20261101-101010.pdf.part";
    write_bytes(earlier, "%PDF-1.4 cut short");
    const auto listing = [&out] { return QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); };

    inst.set_environment("JACKETEER_TEST_KILL_AT_COMMIT", "jacketeer-*.pdf");
    const int killed = inst.run("jacketeer", {"/p", picture}, 120000);
    inst.unset_environment("JACKETEER_TEST_KILL_AT_COMMIT");
    const std::string first = inst.log_lines().join('\n').toStdString();
    EXPECT_EQ(killed, -1) << first;
    EXPECT_TRUE(printed_pdf(inst).isEmpty()) << first;
    const QStringList after_kill = listing();
    EXPECT_EQ(after_kill.filter(QRegularExpression(R"(^\.jacketeer-\d{8}-\d{6}\.pdf\.jk-part-[a-z0-9]{8}$)")).size(), 1)
        << after_kill.join(' ').toStdString();
    EXPECT_TRUE(after_kill.filter(QRegularExpression(R"(^jacketeer-.*\.pdf$)")).isEmpty())
        << after_kill.join(' ').toStdString();

    ASSERT_EQ(inst.run("jacketeer", {"/p", picture}, 120000), 0) << inst.log_lines().join('\n').toStdString();
    const QString pdf = printed_pdf(inst);
    ASSERT_FALSE(pdf.isEmpty()) << inst.log_lines().join('\n').toStdString();
    EXPECT_EQ(listing(), QStringList{QFileInfo(pdf).fileName()});
    EXPECT_TRUE(pdf_info(pdf).has_value());
}

}  // namespace
