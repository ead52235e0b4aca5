// The real jacketeer program printing through a real CUPS queue: a private
// cupsd with a cups-pdf printer (tests/support/cups_fixture.h). File > Print,
// the printer dialog answered by the script, and the PDF the queue produced
// rendered with pdftoppm; the pages are kept in the build folder's
// artifacts/cups. Skipped where no private cupsd can run (not root, the
// cups or printer-driver-cups-pdf package missing).

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "covers/paper_sizes.h"
#include "covers/ui/page_pixels.h"
#include "support/cups_fixture.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <cstdint>
#include <memory>

namespace {

constexpr double k_inch_tolerance = 0.03;

struct CoverSettings {
    QString mode;
    QString media_type;
    QString dvd_paper = paper::legal;
    QString cd_paper = paper::letter;
    std::int16_t copies = 1;
    QString saved_printer;  // empty: no saved printer, the dialog shows
};

class CupsPrintEndToEnd : public OnCupsServer<ProgramEndToEnd> {
protected:
    CupsPrintEndToEnd() : OnCupsServer(Screen::offscreen) {}

    void SetUp() override
    {
        OnCupsServer::SetUp();
        if (!inst)
            return;
        server->apply_to(*inst);
    }

    void write_settings(const CoverSettings& c) const
    {
        const SettingsRecord saved = settings;
        load_settings();
        settings.Mode = c.mode;
        settings.Case_Type = c.mode == cover_mode::dvd_full_cover ? case_size::one_or_two : QString();
        settings.Download_Mode = c.media_type;
        settings.DVD_Paper = c.dvd_paper;
        settings.Jewel_Paper = c.cd_paper;
        settings.Disc_Paper = c.cd_paper;
        settings.Save_Printer = !c.saved_printer.isEmpty();
        settings.Selected_Printer = c.saved_printer;
        settings.Quality = QStringLiteral("300");
        settings.Print_Copies = c.copies;
        settings.CutLines = true;
        settings.FoldLines = false;
        settings.No_8x11_Nag = true;
        save_settings();
        settings = saved;
    }

    QString write_picture(const QString& name, int grey) const
    {
        return write_grey_picture(inst->root() + "/" + name, grey);
    }

    QString server_log() const
    {
        QFile f(server->error_log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The end is what tells why a job failed.
        return QString::fromUtf8(f.readAll().right(4000));
    }

    // Runs the program on the script and waits for the queue to finish
    // every job; the PDF files the queue produced.
    QStringList print_and_collect(const QStringList& script)
    {
        EXPECT_EQ(run_code(script), 0) << log_text();
        EXPECT_TRUE(server->wait_for_jobs()) << server_log().toStdString();
        return server->output_files();
    }
};

// Pixels of a page rendered at dpi to inches.
double inches(double pixels, int dpi)
{
    return pixels / dpi;
}

// Expected place of something on the page the queue produced, in twips of
// that page (from its top-left corner).
struct TwipRect {
    double left, top, right, bottom;
};

void expect_within_tolerance(const QRect& got, const TwipRect& want, int dpi, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(got.isEmpty());
    const double tol = k_inch_tolerance;
    EXPECT_NEAR(inches(got.left(), dpi), want.left / 1440.0, tol);
    EXPECT_NEAR(inches(got.top(), dpi), want.top / 1440.0, tol);
    EXPECT_NEAR(inches(got.right() + 1, dpi), want.right / 1440.0, tol);
    EXPECT_NEAR(inches(got.bottom() + 1, dpi), want.bottom / 1440.0, tol);
    EXPECT_NEAR(inches(got.width(), dpi), (want.right - want.left) / 1440.0, tol);
    EXPECT_NEAR(inches(got.height(), dpi), (want.bottom - want.top) / 1440.0, tol);
}

TEST_F(CupsPrintEndToEnd, DialogListsTheQueueBesidePrintToPdfAndSelectsTheDefaultPrinter)
{
    // Another queue listed before the default one: the dialog must choose
    // by the server's default, not by the first place.
    QString error;
    ASSERT_TRUE(server->add_queue_with_area("AnotherQueue", "Legal", "0 0 612 1008", error)) << error.toStdString();
    write_settings({cover_mode::dvd_full_cover, "DVD", paper::legal, paper::letter, 1, {}});
    const QString picture = write_picture("cover.png", 200);
    const QString shot = fresh_artifact("cups", "print_dialog_queue.png");
    const QStringList files = print_and_collect({
        "print_dialog_grab: " + shot,
        "print_dialog: print",
        "do: menu mnu_file_new_cover",
        "do: drop " + picture,
        "do: menu mnu_file_print",
        "do: report printer",
        "do: close",
    });
    const QStringList log = inst->log_lines();
    const QString queue = server->queue();
    // The system's printers, then our own PDF printer; the server's default
    // chosen since no printer is saved.
    EXPECT_GE(index_of_prefix(log, "print-dialog: Select Printer and then Print | printers: AnotherQueue, " + queue +
                                       ", Print to PDF | printer: " + queue + " | "),
              0)
        << log_text();
    EXPECT_GE(index_of_prefix(log, "printer-settings: Selected_Printer=" + queue + " "), 0) << log_text();
    // Printed there, not to a PDF file of our own; the status says it went
    // to the printer, the log and the device's line name the queue.
    EXPECT_EQ(index_of_prefix(log, "pdf: "), -1) << log_text();
    EXPECT_GE(index_of_prefix(log, "status: Cover sent to the printer"), 0) << log_text();
    EXPECT_FALSE(log.filter(QRegularExpression("^log: \\d+ Cover sent to the printer: " + queue + "$")).isEmpty())
        << log_text();
    EXPECT_GE(index_of_prefix(log, "print-queue: " + queue + " | "), 0) << log_text();
    EXPECT_EQ(files.size(), 1) << server_log().toStdString();
    EXPECT_EQ(server->completed_jobs().size(), 1);
    EXPECT_FALSE(QImage(shot).isNull()) << shot.toStdString();
}

// Where the cut lines of a light cover cross the sheet: the upright lines
// as they pass the band along the top edge, the level ones as they pass the
// band along the left edge (each band reaching to just before the cover).
QRect cut_line_frame(const QImage& page, int dpi, const TwipRect& cover)
{
    const QRect top_band(0, 0, page.width(), int(px(cover.top - 200, dpi)));
    const QRect left_band(0, 0, int(px(cover.left - 200, dpi)), page.height());
    const QRect upright = dark_bounds(page, 128, top_band);
    const QRect level = dark_bounds(page, 128, left_band);
    if (upright.isEmpty() || level.isEmpty())
        return {};
    return QRect(QPoint(upright.left(), level.top()), QPoint(upright.right(), level.bottom()));
}

// What the queue produced for one cover: cups-pdf's sheets are upright; a
// landscape job arrives turned onto the portrait sheet of its paper.
struct CoverCase {
    const char* name;
    CoverSettings settings;
    QList<int> greys;       // one picture per grey, dropped together
    QSizeF page_points;     // the sheet the queue produced
    bool cut_line_frame;    // a light cover measured by its cut lines
    QList<TwipRect> parts;  // else the dark outlined parts, top to bottom
};

const QList<CoverCase>& cover_cases()
{
    static const QList<CoverCase> cases = {
        // The DVD template's paper is legal, and so is the queue's sheet.
        // Its cover, 15475 x 10435 twips centred on the
        // landscape sheet (cut lines at x 2340 and 17815, y 900 and 11335),
        // turned onto the portrait legal sheet: 10435 wide, 15475 high.
        {"dvd_full_cover",
         {cover_mode::dvd_full_cover, "DVD", paper::legal, paper::letter, 1, {}},
         {200},
         {612, 1008},
         true,
         {{902.5, 2342.5, 11337.5, 17817.5}}},
        // "Avery [US] Regular" jewel case on letter: the square front at
        // 2722, 720, the wider back at 1843, 8280, each outlined.
        {"jewel_case",
         {cover_mode::jewel_case, "VCD", paper::legal, paper::letter, 1, {}},
         {60, 90},
         {612, 792},
         false,
         {{2722, 720, 9519, 7517}, {1843, 8280, 10397, 14976}}},
        // The disc labels: 4.5 inch squares at 2880, 720 and 2880, 8640.
        {"disc_label",
         {cover_mode::disc_label, "CD", paper::legal, paper::letter, 1, {}},
         {40, 90},
         {612, 792},
         false,
         {{2880, 720, 9360, 7200}, {2880, 8640, 9360, 15120}}},
    };
    return cases;
}

// The one page of the queue's PDF rendered at dpi and kept as artifact.
void check_one_page(const QString& pdf, QSizeF points, int dpi, const QString& artifact, QImage& page)
{
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->pages, 1);
    EXPECT_NEAR(info->page_sizes[0].width(), points.width(), 0.5);
    EXPECT_NEAR(info->page_sizes[0].height(), points.height(), 0.5);
    page = pdf_page_image(pdf, 1, dpi, fresh_artifact("cups", artifact + ".png"));
    ASSERT_FALSE(page.isNull());
}

void check_cover(const CoverCase& c, const QImage& page, int dpi)
{
    if (c.cut_line_frame) {
        const TwipRect& want = c.parts.first();
        const QRect frame = cut_line_frame(page, dpi, want);
        expect_within_tolerance(frame, want, dpi, "cut lines");
        // The picture fills the frame; outside it the sheet is white.
        EXPECT_NEAR(qGray(page.pixel(frame.center())), c.greys.first(), 4);
        EXPECT_GT(qGray(page.pixel(frame.left() - int(px(200, dpi)), frame.center().y())), 250);
        EXPECT_GT(qGray(page.pixel(frame.right() + int(px(200, dpi)), frame.center().y())), 250);
        return;
    }
    // Each part in its own band of the page, between its neighbours.
    for (int i = 0; i < c.parts.size(); ++i) {
        const double band_top = i == 0 ? 0 : (c.parts[i - 1].bottom + c.parts[i].top) / 2;
        const double band_bottom =
            i + 1 == c.parts.size() ? c.page_points.height() * 20 : (c.parts[i].bottom + c.parts[i + 1].top) / 2;
        const QRect band(0, int(px(band_top, dpi)), page.width(), int(px(band_bottom - band_top, dpi)));
        const QRect dark = dark_bounds(page, 128, band);
        expect_within_tolerance(dark, c.parts[i], dpi, "part");
        if (!dark.isEmpty()) {
            EXPECT_NEAR(qGray(page.pixel(dark.center())), c.greys[i], 4);
        }
    }
    EXPECT_GT(qGray(page.pixel(2, page.height() / 2)), 250);
    EXPECT_GT(qGray(page.pixel(page.width() - 3, page.height() / 2)), 250);
}

TEST_F(CupsPrintEndToEnd, CoversArriveAsOnePageAtTheirTrueSizeAndPlace)
{
    const int dpi = 144;
    for (const CoverCase& c : cover_cases()) {
        SCOPED_TRACE(c.name);
        write_settings(c.settings);
        QStringList pictures;
        for (int i = 0; i < c.greys.size(); ++i)
            pictures << write_picture(QStringLiteral("picture%1.png").arg(i), c.greys[i]);
        const QStringList files = print_and_collect({
            "print_dialog: " + server->queue(),
            "do: menu mnu_file_new_cover",
            "do: drop " + pictures.join(' '),
            "do: menu mnu_file_print",
            "do: close",
        });
        ASSERT_EQ(files.size(), 1) << log_text() << server_log().toStdString();
        QImage page;
        ASSERT_NO_FATAL_FAILURE(check_one_page(files.first(), c.page_points, dpi, c.name, page));
        check_cover(c, page, dpi);
        QString error;
        ASSERT_TRUE(server->reset(error)) << error.toStdString();
    }
}

TEST_F(CupsPrintEndToEnd, ThreeCopiesArriveAsThreeCopiesOfOneJob)
{
    const QString queue = server->queue();
    // Saved printer: no dialog, the copies from the settings.
    write_settings({cover_mode::disc_label, "CD", paper::legal, paper::letter, 3, queue});
    const QString label = write_picture("label.png", 40);
    const QStringList files = print_and_collect({
        "do: menu mnu_file_new_cover",
        "do: drop " + label,
        "do: menu mnu_file_print",
        "do: close",
    });
    EXPECT_EQ(index_of_prefix(inst->log_lines(), "print-dialog: "), -1);
    // One job of three copies: cups-pdf writes them as three pages of one
    // file.
    EXPECT_EQ(server->completed_jobs().size(), 1) << server->completed_jobs().join('\n').toStdString();
    ASSERT_EQ(files.size(), 1) << server_log().toStdString();
    const std::optional<PdfInfo> info = pdf_info(files.first());
    ASSERT_TRUE(info);
    ASSERT_EQ(info->pages, 3);
    const int dpi = 72;
    for (int page_number = 1; page_number <= 3; ++page_number) {
        SCOPED_TRACE(page_number);
        const QImage page = pdf_page_image(files.first(), page_number, dpi,
                                           fresh_artifact("cups", QStringLiteral("copies_%1.png").arg(page_number)));
        ASSERT_FALSE(page.isNull());
        const QRect label_one = dark_bounds(page, 128, QRect(0, 0, page.width(), int(px(7920, dpi))));
        expect_within_tolerance(label_one, {2880, 720, 9360, 7200}, dpi, "label 1");
    }
    // Recorded once, whatever the number of copies.
    EXPECT_EQ(read_lines(inst->program_dir() + "/printed.hst").size(), 1);
}

TEST_F(CupsPrintEndToEnd, StoppedQueueGivesAMessageNamingThePrinterAndRecordsNothing)
{
    const QString queue = server->queue();
    ASSERT_EQ(server->client("cupsdisable", {queue}), 0);
    write_settings({cover_mode::disc_label, "CD", paper::legal, paper::letter, 1, queue});
    const QString label = write_picture("label.png", 40);
    const QStringList script = {
        "message: OK",
        "message: OK",
        "do: menu mnu_file_new_cover",
        "do: drop " + label,
        "do: menu mnu_file_print",
        "do: report printer",
        "do: close",
    };
    ASSERT_EQ(run_code(script), 0) << log_text();
    const QStringList log = inst->log_lines();
    int prompt = -1;
    for (int i = 0; i < log.size() && prompt < 0; ++i) {
        if (log[i].startsWith("prompt: ") && log[i].contains('"' + queue + '"'))
            prompt = i;
    }
    ASSERT_GE(prompt, 0) << log_text();
    // The program goes on after the box.
    EXPECT_GT(index_of_prefix(log, "printer-settings: "), prompt) << log_text();
    EXPECT_FALSE(QFileInfo::exists(inst->program_dir() + "/printed.hst"));
    // Nothing waits in the stopped queue either.
    QString waiting;
    server->client("lpstat", {"-o", queue}, &waiting);
    EXPECT_TRUE(waiting.trimmed().isEmpty()) << waiting.toStdString();
}

TEST_F(CupsPrintEndToEnd, CoverPlacedFromThePageCentreIsCentredOnTheQueuesPrintableArea)
{
    // A queue whose legal sheet can be printed only inside "36 18 612 990"
    // (points from the bottom-left corner of the upright sheet): half an
    // inch unprintable on the left, a quarter inch at the top and bottom,
    // nothing on the right.
    const QString queue = QStringLiteral("MarginQueue");
    QString error;
    ASSERT_TRUE(server->add_queue_with_area(queue, "Legal", "36 18 612 990", error)) << error.toStdString();
    write_settings({cover_mode::dvd_full_cover, "DVD", paper::legal, paper::letter, 1, {}});
    const QString picture = write_picture("cover.png", 200);
    const QStringList files = print_and_collect({
        "print_dialog: " + queue,
        "do: menu mnu_file_new_cover",
        "do: drop " + picture,
        "do: menu mnu_file_print",
        "do: close",
    });
    ASSERT_EQ(files.size(), 1) << log_text() << server_log().toStdString();

    // The printable area the device laid the landscape page out on: the
    // upright sheet's strips turned with the page, the left one on top.
    EXPECT_GE(
        index_of_prefix(inst->log_lines(), "print-queue: " + queue + " | printable 19440 x 11520 twips at 360, 720"), 0)
        << log_text();

    const int dpi = 144;
    QImage page;
    ASSERT_NO_FATAL_FAILURE(check_one_page(files.first(), {612, 1008}, dpi, "dvd_full_cover_margins", page));
    // The cover, 10435 x 15475 twips on the upright sheet, centred on the
    // printable area, whose centre is 324 x 504 points from the top-left
    // corner: a quarter inch right of the sheet's centre.
    const TwipRect want{6480 - 5217.5, 10080 - 7737.5, 6480 + 5217.5, 10080 + 7737.5};
    const QRect frame = cut_line_frame(page, dpi, want);
    expect_within_tolerance(frame, want, dpi, "cut lines");
    EXPECT_NEAR(qGray(page.pixel(frame.center())), 200, 4);
}

}  // namespace
