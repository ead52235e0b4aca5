/*
 * Checks the print path at both ends: the Qt-backed device by the PDF files it writes, and the
 * recording printer by the call log it keeps. The fixtures point the device at a temporary root
 * through the environment or through a scripted folder dialog. A test then sets paper and fonts,
 * draws in twips, ends the document and reads the finished PDF back for page count, sizes, text,
 * pixels or image streams. The tests near the end follow a JPEG from its file into the PDF and say
 * when its own bytes may be embedded and when the picture must be encoded again.
 */
#include "platform/file_dialogs.h"
#include "platform/gui/picture_reader.h"
#include "platform/print/jpeg_pass_through.h"
#include "platform/print/installed_printers.h"
#include "platform/print/paper_codes.h"
#include "platform/print/qt_printer_device.h"
#include "platform/print/recording_printer.h"
#include "platform/program_clock.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/pdf_tools.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Two PDF printers and an output folder in a temporary root.
class PdfPrinterTest : public ::testing::Test {
protected:
    // The PDF folder is only named here, not created, so a test that expects no output is also
    // right when the folder never came to exist. Two printers are named so that selecting, and
    // refusing an index past the end, can both be tried.
    void SetUp() override
    {
        root = std::make_unique<TempRoot>();
        pdf_dir = root->root() + "/pdf";
        env.set("JACKETEER_PDF_DIR", pdf_dir);
        env.set("JACKETEER_PRINTERS", "PDF A;PDF B");
    }

    // Every file in the PDF folder, hidden ones included.
    QStringList files() const
    {
        // Hidden files are listed so that a half-written temporary file would show up too. A
        // folder that does not exist gives an empty list.
        return QDir(pdf_dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Made afresh in SetUp. It is declared before env, so it is destroyed after it, and the
    // folders outlive the environment that names them.
    std::unique_ptr<TempRoot> root;
    EnvGuard env;
    QString pdf_dir;
};

// Plain black without a file behind it, so its edges on a rendered page can be found by looking
// for dark pixels. Its size comes back as "picture 16x16" in the recording printer's log.
QImage black_picture()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

TEST_F(PdfPrinterTest, PdfPageSizeAndPrintableAreaFollowPaperCodeAndOrientation)
{
    // Page sizes in points (1/72 inch), portrait.
    struct Case {
        // The paper code as set_paper_size takes it. The sizes beside it are portrait; the loop
        // swaps them for landscape.
        int code;
        double width_pt;
        double height_pt;
    } cases[] = {
        {1, 612, 792},         // letter
        {3, 792, 1224},        // 11 x 17 (the number one printer gets instead of 17)
        {5, 612, 1008},        // legal
        {8, 841.89, 1190.55},  // A3
        {9, 595.28, 841.89},   // A4
        {11, 419.53, 595.28},  // A5
        {17, 792, 1224},       // 11 x 17
    };
    for (const Case& c : cases) {
        for (int orientation : {paper_codes::portrait, paper_codes::landscape}) {
            SCOPED_TRACE(testing::Message() << "code " << c.code << " orientation " << orientation);
            // Landscape exchanges the two sides: letter is 612 x 792 upright and 792 x 612 turned.
            const bool turned = orientation == paper_codes::landscape;
            const double w = turned ? c.height_pt : c.width_pt;
            const double h = turned ? c.width_pt : c.height_pt;
            QtPrinterDevice device;
            ASSERT_TRUE(device.set_paper_size(c.code)) << device.last_error().toStdString();
            ASSERT_TRUE(device.set_orientation(orientation));
            EXPECT_EQ(device.paper_size(), c.code);
            EXPECT_EQ(device.orientation(), orientation);
            // A point is 20 twips. A4 is 595.28 points wide, which is 11905.6 twips, while 595
            // whole points give 11900; the tolerance of 10 twips is the half point such rounding
            // can cost.
            EXPECT_NEAR(device.scale_width(), w * 20, 10);  // Qt keeps page sizes in whole points
            EXPECT_NEAR(device.scale_height(), h * 20, 10);

            // Something has to be drawn, or end_doc would write no file to measure.
            ASSERT_TRUE(device.line(0, 0, device.scale_width(), device.scale_height()));
            ASSERT_TRUE(device.end_doc()) << device.last_error().toStdString();
            const std::optional<PdfInfo> info = pdf_info(device.last_output_file());
            ASSERT_TRUE(info);
            ASSERT_EQ(info->pages, 1);
            EXPECT_NEAR(info->page_sizes.at(0).width(), w, 0.5);
            EXPECT_NEAR(info->page_sizes.at(0).height(), h, 0.5);
            // A PDF printer prints the whole sheet: printable area = page.
            EXPECT_NEAR(device.scale_width(), info->page_sizes.at(0).width() * 20, 1);
            // Compared with the PDF's own page size instead of the table, so the tolerance can be
            // one twip: whatever rounding the device reports must be the one it wrote.
            EXPECT_NEAR(device.scale_height(), info->page_sizes.at(0).height() * 20, 1);
        }
    }
}

TEST_F(PdfPrinterTest, LineAtFiveInchesLandsAtPixelColumn1500At300Dpi)
{
    QtPrinterDevice device;
    ASSERT_TRUE(device.set_paper_size(1));
    ASSERT_TRUE(device.set_orientation(paper_codes::portrait));
    ASSERT_TRUE(device.set_draw_width(5));
    // There are 1440 twips to the inch, so 7200 is 5 inches, and at 300 dpi that is pixel 1500.
    // The vertical line and the horizontal one below share the number, which tests both axes.
    ASSERT_TRUE(device.line(7200, 0, 7200, device.scale_height()));
    ASSERT_TRUE(device.line(0, 7200, device.scale_width(), 7200));
    ASSERT_TRUE(device.end_doc());

    const QImage page =
        pdf_page_image(device.last_output_file(), 1, 300, artifacts_dir("printer") + "/line_at_5_inches.png");
    ASSERT_FALSE(page.isNull());
    ASSERT_EQ(page.width(), 2550);  // 8.5 in at 300 dpi
    // The vertical line, looked for in a band of rows away from the other.
    const QRect column = dark_bounds(page, 200, QRect(0, 300, page.width(), 100));
    ASSERT_FALSE(column.isEmpty());
    // right() of a QRect is the last column inside it, so the mean of left and right is the middle
    // pixel of the line. The width check that follows keeps a thick smear centred on 1500 from
    // passing.
    EXPECT_NEAR((column.left() + column.right()) / 2.0, 1500, 2);
    EXPECT_LE(column.width(), 4);
    // The same search turned round: columns 300 to 399 lie well clear of the vertical line at
    // column 1500, so the dark pixels found there belong to the horizontal line.
    const QRect row = dark_bounds(page, 200, QRect(300, 0, 100, page.height()));
    ASSERT_FALSE(row.isEmpty());
    EXPECT_NEAR((row.top() + row.bottom()) / 2.0, 1500, 2);
}

TEST_F(PdfPrinterTest, PictureIsStretchedIntoItsRectangle)
{
    QtPrinterDevice device;
    ASSERT_TRUE(device.set_paper_size(1));
    // 1 x 2 inches to 3 x 3 inches: 2 inches wide, 1 inch high.
    ASSERT_TRUE(device.paint_picture(black_picture(), 1440, 2880, 2880, 1440));
    ASSERT_TRUE(device.end_doc());
    const QImage page = pdf_page_image(device.last_output_file(), 1, 100);
    const QRect box = dark_bounds(page);
    // At 100 dpi 1440 twips are 100 pixels, so the rectangle is expected at 100,200 with size 200
    // x 100. The source is a square of 16 x 16, which shows that the picture fills the rectangle
    // and does not keep its proportions.
    EXPECT_NEAR(box.left(), 100, 1);
    EXPECT_NEAR(box.top(), 200, 1);
    EXPECT_NEAR(box.width(), 200, 1);
    EXPECT_NEAR(box.height(), 100, 1);
}

TEST_F(PdfPrinterTest, NullPictureIsRefusedAndStartsNoDocument)
{
    QtPrinterDevice device;
    EXPECT_FALSE(device.paint_picture(QImage(), 0, 0, 100, 100));
    EXPECT_FALSE(device.last_error().isEmpty());
    // The refusal has to come before a document is opened; otherwise a following end_doc would
    // write an empty page.
    EXPECT_FALSE(device.document_open());
}

TEST_F(PdfPrinterTest, KilledDocumentLeavesNoPdf)
{
    QtPrinterDevice device;
    // Drawing is what opens a document; there is no separate call to start one. Two kinds of
    // drawing are queued so that the kill has both to discard.
    ASSERT_TRUE(device.paint_picture(black_picture(), 0, 0, 1440, 1440));
    ASSERT_TRUE(device.line(0, 0, 1440, 1440));
    ASSERT_TRUE(device.document_open());
    ASSERT_TRUE(device.kill_doc());
    EXPECT_FALSE(device.document_open());
    // Ending when no document is open counts as success, not as an error, so a caller may call
    // end_doc after a kill without asking first.
    ASSERT_TRUE(device.end_doc());  // nothing left to send
    EXPECT_TRUE(files().isEmpty()) << files().join(", ").toStdString();

    // The next document prints, without what the killed one held.
    ASSERT_TRUE(device.line(7200, 0, 7200, 1440));
    ASSERT_TRUE(device.end_doc());
    ASSERT_EQ(files().size(), 1);
    const QImage page = pdf_page_image(device.last_output_file(), 1, 100);
    const QRect box = dark_bounds(page, 200);
    // 7200 twips are 500 pixels at 100 dpi. The killed picture covered columns 0 to 100, so if it
    // had survived, the box would start near 0 and be far wider than 3.
    EXPECT_NEAR(box.left(), 500, 2);
    EXPECT_LE(box.width(), 3);
}

TEST_F(PdfPrinterTest, EndWithoutDrawingWritesNothing)
{
    QtPrinterDevice device;
    // Choosing the paper changes a setting and opens no document, so the end that follows has
    // nothing to write and last_output_file stays empty.
    ASSERT_TRUE(device.set_paper_size(9));
    EXPECT_TRUE(device.end_doc());
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(device.last_output_file().isEmpty());
}

TEST_F(PdfPrinterTest, TwoHundredTextLinesRunOntoASecondPage)
{
    QtPrinterDevice device;
    ASSERT_TRUE(device.set_paper_size(1));
    ASSERT_TRUE(device.set_font_size(10));
    // At 10 points a line, 200 lines need about 2000 points, against 792 on a letter page, so the
    // text must break onto another page without any call to new_page.
    for (int i = 1; i <= 200; ++i)
        ASSERT_TRUE(device.print_text(QStringLiteral("Line %1").arg(i)));
    ASSERT_TRUE(device.end_doc());

    const std::optional<PdfInfo> info = pdf_info(device.last_output_file());
    ASSERT_TRUE(info);
    EXPECT_GE(info->pages, 2);
    const QString text = pdf_text(device.last_output_file());
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("Line (\\d+)")).globalMatch(text);
    while (it.hasNext())
        found.append(it.next().captured(1));
    // Counting the numbers and checking the two ends catches a line dropped or printed twice where
    // the page breaks, which a page count alone would miss.
    ASSERT_EQ(found.size(), 200);
    EXPECT_EQ(found.first(), "1");
    EXPECT_EQ(found.last(), "200");
    // Renders the second page into the artifacts folder for a person to look at; the returned
    // image is not checked.
    pdf_page_image(device.last_output_file(), 2, 50, artifacts_dir("printer") + "/text_page_2.png");
}

TEST_F(PdfPrinterTest, TextStartsAtTheCurrentPositionAndEndsBelowIt)
{
    QtPrinterDevice device;
    ASSERT_TRUE(device.set_paper_size(1));
    ASSERT_TRUE(device.set_font_size(20));
    // The position set here holds for the first line of text. After a line break x goes back to 0,
    // which is why the second line is looked for at the left edge and current_x is 0 afterwards.
    device.set_current_x(2880);
    device.set_current_y(1440);
    ASSERT_TRUE(device.print_text(QStringLiteral("HHHH\r\nHHHH")));
    EXPECT_EQ(device.current_x(), 0);
    // 20 points are 400 twips, so two lines take at least 800 below the start at 1440; line
    // spacing adds some more.
    EXPECT_GT(device.current_y(), 1440 + 2 * 400);  // two lines of 20 points and more
    ASSERT_TRUE(device.end_doc());

    const QImage page = pdf_page_image(device.last_output_file(), 1, 100);
    // The page is cut at row 130 to tell the two lines apart. At 100 dpi the text starts at row
    // 100 and 20 points are about 28 pixels; a capital H has no part below the baseline, so the
    // first line ends before the cut.
    const QRect first = dark_bounds(page, 128, QRect(0, 0, page.width(), 130));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NEAR(first.left(), 200, 4);  // 2 inches
    EXPECT_GE(first.top(), 100);        // below 1 inch
    const QRect second = dark_bounds(page, 128, QRect(0, 130, page.width(), 100));
    ASSERT_FALSE(second.isEmpty());
    EXPECT_LT(second.left(), 10);  // the second line starts at the left edge
}

TEST_F(PdfPrinterTest, PaperChangedDuringADocumentAppliesFromTheNextPage)
{
    QtPrinterDevice device;
    ASSERT_TRUE(device.set_paper_size(1));
    ASSERT_TRUE(device.line(0, 0, 1440, 1440));
    // Both settings are accepted while the letter page is open but have to wait: a page already
    // begun keeps its size. They take effect in new_page, which also puts the vertical position
    // back to 0.
    ASSERT_TRUE(device.set_paper_size(9));
    ASSERT_TRUE(device.set_orientation(paper_codes::landscape));
    ASSERT_TRUE(device.line(0, 0, 1440, 1440));  // still on the letter page
    ASSERT_TRUE(device.new_page());
    EXPECT_EQ(device.current_y(), 0);
    ASSERT_TRUE(device.line(0, 0, 1440, 1440));
    ASSERT_TRUE(device.end_doc());
    const std::optional<PdfInfo> info = pdf_info(device.last_output_file());
    ASSERT_TRUE(info);
    ASSERT_EQ(info->pages, 2);
    EXPECT_NEAR(info->page_sizes.at(0).width(), 612, 0.5);
    EXPECT_NEAR(info->page_sizes.at(0).height(), 792, 0.5);
    // The second page is A4 lying down, so its width is the longer side, 841.89 points. This shows
    // that paper and orientation were both carried over.
    EXPECT_NEAR(info->page_sizes.at(1).width(), 841.89, 0.5);
    EXPECT_NEAR(info->page_sizes.at(1).height(), 595.28, 0.5);
}

TEST_F(PdfPrinterTest, CopiesRepeatTheDocumentInThePdf)
{
    QtPrinterDevice device;
    ASSERT_TRUE(device.set_copies(3));
    ASSERT_TRUE(device.line(0, 0, 1440, 0));
    ASSERT_TRUE(device.new_page());
    ASSERT_TRUE(device.line(0, 0, 1440, 0));
    ASSERT_TRUE(device.end_doc());
    const std::optional<PdfInfo> info = pdf_info(device.last_output_file());
    ASSERT_TRUE(info);
    // Two pages printed three times make six. The copies are real pages in the one file, not a
    // print setting stored in it.
    EXPECT_EQ(info->pages, 6);
}

TEST_F(PdfPrinterTest, EachDocumentGetsAFileOfItsOwn)
{
    QtPrinterDevice device;
    // One device serves three documents in quick succession, so the file names must differ even
    // when they are made almost at the same moment.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(device.line(0, 0, 1440, 0));
        ASSERT_TRUE(device.end_doc());
    }
    const QStringList names = files();
    ASSERT_EQ(names.size(), 3);
    for (const QString& name : names)
        EXPECT_TRUE(name.startsWith("jacketeer-") && name.endsWith(".pdf")) << name.toStdString();
}

TEST_F(PdfPrinterTest, RefusedSettingsKeepThePreviousValue)
{
    QtPrinterDevice device;
    // Values are set first so that a refused call that fell back to some default, instead of
    // leaving the setting alone, would be noticed below.
    ASSERT_TRUE(device.set_paper_size(9));
    ASSERT_TRUE(device.set_copies(2));
    ASSERT_TRUE(device.set_print_quality(600));
    ASSERT_TRUE(device.set_draw_width(5));
    ASSERT_TRUE(device.set_font_size(12));
    const double width = device.scale_width();

    struct Case {
        const char* what;
        // Wrapped as a function so that one loop can try calls to different setters; the lambdas
        // refer to the one device, whose state therefore builds up over the rows.
        std::function<bool()> call;
    } cases[] = {
        {"paper 6", [&] { return device.set_paper_size(6); }},
        {"paper 0", [&] { return device.set_paper_size(0); }},
        {"orientation 3", [&] { return device.set_orientation(3); }},
        {"copies 0", [&] { return device.set_copies(0); }},
        {"quality 0", [&] { return device.set_print_quality(0); }},
        {"quality -5", [&] { return device.set_print_quality(-5); }},
        {"draw width 0", [&] { return device.set_draw_width(0); }},
        {"font size 0", [&] { return device.set_font_size(0); }},
        {"printer 2", [&] { return device.select_printer(2); }},
    };
    // The rows take values at or just past an edge. With two printers the indices are 0 and 1, so
    // "printer 2" is the first one outside, and 0 is refused where a count or size must be
    // positive.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_FALSE(device.last_error().isEmpty()) << c.what;
    }
    EXPECT_EQ(device.paper_size(), 9);
    // Compared exactly, not within a tolerance: a refused paper must not even cause the page size
    // to be worked out anew with another result.
    EXPECT_EQ(device.scale_width(), width);
    EXPECT_EQ(device.orientation(), paper_codes::portrait);
    EXPECT_EQ(device.copies(), 2);
    EXPECT_EQ(device.print_quality(), 600);
    EXPECT_EQ(device.draw_width(), 5);
    EXPECT_EQ(device.font_size(), 12);
    EXPECT_EQ(device.device_name(), "PDF A");
}

TEST_F(PdfPrinterTest, PrinterOverrideNamesVirtualPdfPrinters)
{
    QtPrinterDevice device;
    // The semicolon in the environment value separates the names, their order is kept, and the
    // first one is the current printer until another is selected.
    EXPECT_EQ(device.printer_names(), QStringList({"PDF A", "PDF B"}));
    EXPECT_EQ(device.device_name(), "PDF A");
    ASSERT_TRUE(device.select_printer(1));
    EXPECT_EQ(device.device_name(), "PDF B");
    // Opens a document on "PDF B", which is what makes the next selection fail. The document
    // itself is unharmed by the refusal and still ends in one file.
    ASSERT_TRUE(device.line(0, 0, 1440, 0));
    EXPECT_FALSE(device.select_printer(0)) << "no change of printer while a document is open";
    ASSERT_TRUE(device.end_doc());
    EXPECT_EQ(files().size(), 1);
}

TEST_F(PdfPrinterTest, WithoutPrintersEveryDrawingIsRefused)
{
    env.set("JACKETEER_PRINTERS", "");
    QtPrinterDevice device;
    EXPECT_TRUE(device.printer_names().isEmpty());
    EXPECT_EQ(device.device_name(), "");
    EXPECT_EQ(device.scale_width(), 0);
    EXPECT_EQ(device.scale_height(), 0);
    EXPECT_FALSE(device.set_paper_size(9));
    EXPECT_FALSE(device.line(0, 0, 100, 100));
    EXPECT_FALSE(device.paint_picture(black_picture(), 0, 0, 100, 100));
    EXPECT_FALSE(device.print_text("x"));
    EXPECT_FALSE(device.select_printer(0));
    // Drawing was refused, so no document is open, and ending nothing succeeds here as it does
    // when printers exist.
    EXPECT_TRUE(device.end_doc());
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(PdfPrinterTest, SystemListEndsWithThePrintToPdfPrinter)
{
    // Without the override the list comes from the system. A machine may have no printer at all,
    // yet the list is not empty, because the entry that prints to PDF is added at its end.
    env.unset("JACKETEER_PRINTERS");
    const QList<InstalledPrinter> list = installed_printers();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.last().name, "Print to PDF");
    EXPECT_TRUE(list.last().pdf);
    // Runs over the entries before the last, which must not be marked as PDF; with a single entry
    // the loop does nothing.
    for (qsizetype i = 0; i + 1 < list.size(); ++i)
        EXPECT_FALSE(list.at(i).pdf) << list.at(i).name.toStdString();
}

TEST_F(PdfPrinterTest, ScriptedModeNamesThePdfFolderOnce)
{
    // With the folder no longer given by the environment, the device has to ask for it, and in
    // scripted mode the answer comes from the script.
    env.unset("JACKETEER_PDF_DIR");
    const QString chosen = root->root() + "/chosen";
    QDir().mkpath(chosen);
    const QString script = root->write("script.txt", ("folder: " + chosen + "\n").toUtf8());
    const QString log = root->root() + "/test.log";
    env.set("JACKETEER_TEST_SCRIPT", script);
    env.set("JACKETEER_TEST_LOG", log);
    // Comes after the environment is set, so that the script and log named there are the ones used
    // from here on. The reset at the end of the test keeps them from reaching the next one.
    test_mode::reset();

    QtPrinterDevice device;
    // The script holds one answer, so the second round can only succeed if the device remembers
    // the folder from the first.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(device.line(0, 0, 1440, 0));
        ASSERT_TRUE(device.end_doc()) << device.last_error().toStdString();
        EXPECT_EQ(QFileInfo(device.last_output_file()).absolutePath(), chosen);
    }
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files).size(), 2);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("pdf: " + device.last_output_file()));

    // A second printer object has no folder yet and the script has no
    // answer left: the document fails and nothing is written.
    QtPrinterDevice other;
    // Drawing still works without a folder, since the folder is first needed when the document
    // ends. The failure then closes the document, so the device is not left with one it cannot
    // finish.
    ASSERT_TRUE(other.line(0, 0, 1440, 0));
    EXPECT_FALSE(other.end_doc());
    EXPECT_FALSE(other.last_error().isEmpty());
    EXPECT_FALSE(other.document_open());
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files).size(), 2);
    test_mode::reset();
}

// The folder dialog of the FileDialogs seam answers for the PDF printer
// while a test runs; the default dialogs come back after it.
class PdfFolderDialogTest : public PdfPrinterTest {
protected:
    // The base set-up runs first because it makes the root and names a PDF folder; that name is
    // then removed so that the device has to use the dialog.
    void SetUp() override
    {
        PdfPrinterTest::SetUp();
        env.unset("JACKETEER_PDF_DIR");
        set_file_dialogs(&dialogs);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it must be taken out before
        // the fixture is destroyed. The folder memory goes too, because a test may have given it
        // functions that refer to its own local variables.
        set_file_dialogs(nullptr);
        set_pdf_folder_memory({});
    }

    ScriptedFileDialogs dialogs;
};

TEST_F(PdfFolderDialogTest, PdfGoesToTheFolderTheDialogAnswers)
{
    const QString chosen = root->root() + "/chosen";
    const QString plain_file = root->write("plain.txt", "not a folder");
    struct Case {
        const char* what;
        // No value stands for a cancelled dialog, while an empty path is an answer that was given.
        // Both must end in the same refusal.
        std::optional<QString> answer;
        bool printed;
    } cases[] = {
        {"a folder", chosen, true},          {"cancel", std::nullopt, false},
        {"a file", plain_file, false},       {"a missing folder", root->root() + "/missing", false},
        {"an empty path", QString(), false},
    };
    QDir().mkpath(chosen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.queue(c.answer);
        // A new device for each row: one that had already been given a good folder would use it
        // again and not ask.
        QtPrinterDevice device;
        // The dialogs object keeps its requests across the rows, so the check is for one more than
        // before, not for a total of one.
        const qsizetype asked_before = dialogs.requests().size();
        // Asks nothing yet. The dialog comes up in end_doc, so the row's answer is used up there.
        ASSERT_TRUE(device.line(0, 0, 1440, 0));
        EXPECT_EQ(device.end_doc(), c.printed);
        ASSERT_EQ(dialogs.requests().size(), asked_before + 1);
        EXPECT_EQ(dialogs.requests().last().title, "Save PDF Files In");
        EXPECT_FALSE(device.document_open());
        if (c.printed) {
            EXPECT_EQ(QFileInfo(device.last_output_file()).absolutePath(), chosen);
            EXPECT_EQ(device.pdf_folder(), chosen);
            const std::optional<PdfInfo> info = pdf_info(device.last_output_file());
            ASSERT_TRUE(info);
            EXPECT_EQ(info->pages, 1);
        } else {
            EXPECT_EQ(device.last_error(), "No folder was chosen for the PDF file");
            EXPECT_EQ(device.pdf_folder(), "");
        }
    }
    // One file from the one case that printed; nothing half-written.
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
    // A folder that is missing is refused, not created on the user's behalf. The next check shows
    // the same for the folder whose name was taken out of the environment.
    EXPECT_FALSE(QFileInfo::exists(root->root() + "/missing"));
    EXPECT_FALSE(QFileInfo::exists(pdf_dir));
}

TEST_F(PdfFolderDialogTest, FolderIsAskedOnceAndNeverWhenTheEnvironmentNamesIt)
{
    const QString chosen = root->root() + "/chosen";
    QDir().mkpath(chosen);
    // A single answer is queued for two documents of the same device; the count of requests below
    // proves that the second one did not ask.
    dialogs.queue(chosen);
    QtPrinterDevice device;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(device.line(0, 0, 1440, 0));
        ASSERT_TRUE(device.end_doc()) << device.last_error().toStdString();
    }
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files).size(), 2);

    // A folder named by the environment goes before the dialog. A new device is used, since the
    // first already holds a folder, and the count of requests stays at 1.
    env.set("JACKETEER_PDF_DIR", pdf_dir);
    QtPrinterDevice from_env;
    ASSERT_TRUE(from_env.line(0, 0, 1440, 0));
    ASSERT_TRUE(from_env.end_doc()) << from_env.last_error().toStdString();
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(QFileInfo(from_env.last_output_file()).absolutePath(), pdf_dir);
}

TEST_F(PdfFolderDialogTest, DialogStartsInTheLastFolderWhileItExistsElseHome)
{
    QString remembered;
    // The memory is a pair of functions, one to read the last folder and one to store it. Here
    // both work on a local variable, so the test can set what was remembered and see what is
    // stored.
    set_pdf_folder_memory(
        {[&remembered] { return remembered; }, [&remembered](const QString& folder) { remembered = folder; }});
    const QString kept = root->root() + "/kept";
    QDir().mkpath(kept);
    struct Case {
        const char* what;
        QString remembered;
        QString start;
    } cases[] = {
        {"nothing remembered", QString(), QDir::homePath()},
        {"the last folder", kept, kept},
        // Never a folder that is not there, "Documents" or any other.
        {"the last folder is gone", root->root() + "/gone", QDir::homePath()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each row, because the print in the row before stored the chosen folder in
        // it.
        remembered = c.remembered;
        dialogs.queue(kept);
        QtPrinterDevice device;
        ASSERT_TRUE(device.line(0, 0, 1440, 0));
        ASSERT_TRUE(device.end_doc()) << device.last_error().toStdString();
        EXPECT_EQ(dialogs.requests().last().initial_dir, c.start);
        // Holds for each row, the one whose folder is gone included: the dialog must open in a
        // folder that exists.
        EXPECT_TRUE(QFileInfo(dialogs.requests().last().initial_dir).isDir());
        // The folder chosen is the one remembered for the next run.
        EXPECT_EQ(remembered, kept);
    }
}

TEST_F(PdfFolderDialogTest, FolderChosenInThisRunThatHasGoneIsAskedForAgain)
{
    const QString first = root->root() + "/first";
    const QString second = root->root() + "/second";
    QDir().mkpath(first);
    QDir().mkpath(second);
    dialogs.queue(first);
    dialogs.queue(second);
    QtPrinterDevice device;
    ASSERT_TRUE(device.line(0, 0, 1440, 0));
    ASSERT_TRUE(device.end_doc());
    // Removed between two documents of the same device. The folder it holds is therefore looked at
    // again when a document ends, and a missing one leads to a second question, answered by the
    // second entry in the queue.
    ASSERT_TRUE(QDir(first).removeRecursively());
    ASSERT_TRUE(device.line(0, 0, 1440, 0));
    ASSERT_TRUE(device.end_doc()) << device.last_error().toStdString();
    EXPECT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(QFileInfo(device.last_output_file()).absolutePath(), second);
}

TEST_F(PdfPrinterTest, LastOutputFileNamesOnlyWhatTheLastDocumentWrote)
{
    QtPrinterDevice device;
    ASSERT_TRUE(device.line(0, 0, 1440, 0));
    ASSERT_TRUE(device.end_doc());
    EXPECT_TRUE(QFileInfo::exists(device.last_output_file()));
    // An end with nothing drawn writes nothing and names nothing.
    ASSERT_TRUE(device.end_doc());
    EXPECT_TRUE(device.last_output_file().isEmpty());
}

TEST_F(PdfPrinterTest, InstalledPrinterIsTheCurrentOne)
{
    RecordingPrinter recording;
    set_printer(&recording);
    EXPECT_EQ(&printer(), &recording);
    // Passing nullptr brings back the program's own printer. This must happen before the end of
    // the test, because the recording printer is a local object and the installed pointer does not
    // own it.
    set_printer(nullptr);
    EXPECT_NE(&printer(), &recording);
    EXPECT_EQ(printer().device_name(), "PDF A");
}

// --- the recording printer

TEST(RecordingPrinter, LogsEveryCallInTwips)
{
    RecordingPrinter p;
    p.set_printers({"One", "Two"});
    ASSERT_TRUE(p.select_printer(1));
    ASSERT_TRUE(p.set_orientation(2));
    ASSERT_TRUE(p.set_paper_size(9));
    // A negative quality is accepted here, as printer drivers use small negative numbers for named
    // levels instead of dots per inch.
    ASSERT_TRUE(p.set_print_quality(-4));
    ASSERT_TRUE(p.set_copies(3));
    ASSERT_TRUE(p.set_draw_width(5));
    ASSERT_TRUE(p.set_font_size(12));
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // A fraction is used on purpose: the log must show 720.5 as it is, and whole numbers without a
    // decimal point.
    ASSERT_TRUE(p.paint_picture(picture, 1440, 720.5, 15480, 10440));
    ASSERT_TRUE(p.line(0, 3600, 15840, 3600));
    ASSERT_TRUE(p.new_page());
    ASSERT_TRUE(p.print_text("Covers"));
    ASSERT_TRUE(p.end_doc());
    EXPECT_EQ(p.log(), QStringList({
                           "select 1",
                           "orientation 2",
                           "paper 9",
                           "quality -4",
                           "copies 3",
                           "draw_width 5",
                           "font_size 12",
                           "picture 640x480 at 1440,720.5 size 15480x10440",
                           "line 0,3600 to 15840,3600 w5",
                           "new_page",
                           "text 0,0 \"Covers\"",
                           "end_doc",
                       }));
    EXPECT_EQ(p.device_name(), "Two");
    EXPECT_EQ(p.documents_ended(), 1);
    EXPECT_EQ(p.pages(), 2);
    // The seven settings take indices 0 to 6, so the picture is call 7. An equal cache key shows
    // which image object was passed, more than its size in the log can tell.
    EXPECT_EQ(p.calls().at(7).image_key, picture.cacheKey());
    // Call 10 is the text, the first drawing after new_page (call 9), so it is recorded as lying
    // on page 2.
    EXPECT_EQ(p.calls().at(10).page, 2);
}

TEST(RecordingPrinter, PageIsTheSheetOfThePaperLessMargins)
{
    struct Case {
        int code;
        int orientation;
        // Taken off on all four sides, so each dimension loses it twice: 11 x 17 turned is 24480 x
        // 15840 twips, and with 360 it becomes 23760 x 15120.
        double margin;
        double width;
        double height;
    } cases[] = {
        {1, 1, 0, 12240, 15840},    {1, 2, 0, 15840, 12240},
        {5, 2, 0, 20160, 12240},    {9, 1, 0, 11905.511811, 16837.795276},
        {17, 2, 360, 23760, 15120},
    };
    for (const Case& c : cases) {
        RecordingPrinter p;
        p.set_margins(c.margin);
        ASSERT_TRUE(p.set_paper_size(c.code));
        ASSERT_TRUE(p.set_orientation(c.orientation));
        EXPECT_NEAR(p.scale_width(), c.width, 0.01) << c.code;
        EXPECT_NEAR(p.scale_height(), c.height, 0.01) << c.code;
    }
}

TEST(RecordingPrinter, TextFlowsLineByLineAndOntoNewPages)
{
    RecordingPrinter p;
    p.set_line_height(300);
    p.set_current_x(100);
    p.set_current_y(50);
    // The leading line break makes an empty first line, so there are three lines of 300 from y 50:
    // they start at 50, 350 and 650 and leave the position at 950. The x of 100 counts for the
    // first line alone.
    ASSERT_TRUE(p.print_text("\r\nA\nB"));
    EXPECT_EQ(p.current_x(), 0);
    EXPECT_EQ(p.current_y(), 950);
    ASSERT_TRUE(p.line(10, 20, 5000, 7000));
    // A line moves the current position to its end point, so text printed next would go on from
    // there.
    EXPECT_EQ(p.current_x(), 5000);
    EXPECT_EQ(p.current_y(), 7000);
    p.set_current_y(15600);  // letter is 15840 high: one more line does not fit
    // 15600 + 300 is 15900, past the sheet's 15840, so the page is turned before the text is
    // placed. It lands at 0,0 on the new page and leaves y at 300.
    ASSERT_TRUE(p.print_text("C"));
    EXPECT_EQ(p.drawing_log(), QStringList({
                                   "text 100,50 \"\"",
                                   "text 0,350 \"A\"",
                                   "text 0,650 \"B\"",
                                   "line 10,20 to 5000,7000 w1",
                                   "new_page",
                                   "text 0,0 \"C\"",
                               }));
    EXPECT_EQ(p.current_y(), 300);
    EXPECT_EQ(p.pages(), 2);
}

TEST(RecordingPrinter, RefusedCallsAreRecordedAndChangeNothing)
{
    RecordingPrinter p;
    // Makes the recorder turn down one paper code, and on the next line one kind of call, so that
    // callers can be tested against a printer that says no.
    p.refuse_paper(17);
    p.refuse(PrintCall::Kind::picture);
    EXPECT_FALSE(p.set_paper_size(17));
    EXPECT_EQ(p.paper_size(), 1);
    EXPECT_FALSE(p.paint_picture(black_picture(), 0, 0, 10, 10));
    // A refused drawing must not open a document, although the call itself is written to the log
    // with "refused" after it.
    EXPECT_FALSE(p.document_open());
    EXPECT_FALSE(p.paint_picture(QImage(), 0, 0, 10, 10));
    EXPECT_FALSE(p.set_draw_width(0));
    EXPECT_EQ(p.draw_width(), 1);
    EXPECT_EQ(p.log(), QStringList({"paper 17 refused", "picture 16x16 at 0,0 size 10x10 refused",
                                    "picture 0x0 at 0,0 size 10x10 refused", "draw_width 0 refused"}));
    EXPECT_FALSE(p.last_error().isEmpty());
}

TEST(RecordingPrinter, KilledAndEndedDocumentsAreCounted)
{
    RecordingPrinter p;
    ASSERT_TRUE(p.line(0, 0, 1, 1));
    ASSERT_TRUE(p.kill_doc());
    ASSERT_TRUE(p.end_doc());  // nothing open: nothing ended
    ASSERT_TRUE(p.line(0, 0, 1, 1));
    ASSERT_TRUE(p.end_doc());
    EXPECT_EQ(p.documents_killed(), 1);
    EXPECT_EQ(p.documents_ended(), 1);
    // The calls are line, kill, end, line, end, so index 3 is the second line. It belongs to
    // document 2: a killed document uses up its number, and the end with nothing open is still
    // recorded as a call.
    EXPECT_EQ(p.calls().at(0).document, 1);
    EXPECT_EQ(p.calls().at(3).document, 2);
}

TEST(RecordingPrinter, WithoutPrintersDrawingIsRefused)
{
    RecordingPrinter p;
    p.set_printers({});
    EXPECT_EQ(p.device_name(), "");
    EXPECT_EQ(p.scale_width(), 0);
    EXPECT_FALSE(p.line(0, 0, 1, 1));
    EXPECT_FALSE(p.set_paper_size(9));
    EXPECT_FALSE(p.document_open());
    EXPECT_TRUE(p.end_doc());
}

}  // namespace


namespace {

// A smooth picture (JPEG loses little of it) written as a JPEG file.
QString write_jpeg(const QString& path, QSize size, bool grey, bool progressive)
{
    QImage image(size, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Red rises from left to right and green from top to bottom. The index stays below the
            // size, so the result is at most 254 and fits a colour channel.
            const int r = 255 * x / size.width();
            const int g = 255 * y / size.height();
            image.setPixel(x, y, grey ? qRgb(r, r, r) : qRgb(r, g, (r + g) / 2));
        }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    // A failed write is reported without stopping, as a function that returns a value cannot use
    // ASSERT; the path is returned either way.
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return path;
}

QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The image streams of a PDF, with nothing said on pdfimages' error output.
QList<QByteArray> embedded_jpegs(const QString& pdf)
{
    // Collects what the tool prints as errors. Any text there means that the PDF's structure was
    // found wanting, even if the images could be taken out.
    QByteArray complaint;
    const QList<QByteArray> out = pdf_embedded_jpegs(pdf, &complaint);
    EXPECT_EQ(complaint, QByteArray()) << pdf.toStdString();
    return out;
}

// The first page rendered in colour at dpi.
QImage colour_page(const QString& pdf, int dpi, const QString& png_base)
{
    QProcess p;
    // With -singlefile pdftoppm adds no page number, so the output is exactly the base name plus
    // ".png", the name read below. A run longer than 60 seconds or an exit code other than 0 gives
    // a null image.
    p.start("pdftoppm", {"-png", "-r", QString::number(dpi), "-singlefile", "-f", "1", "-l", "1", pdf, png_base});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(png_base + ".png").convertToFormat(QImage::Format_RGB32);
}

int largest_difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The worst single channel counts, not a sum or a mean, so one wrong pixel cannot be
            // hidden by many good ones.
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

}  // namespace

TEST_F(PdfPrinterTest, AJpegPrintedAsReadReachesThePdfAsTheFilesOwnBytes)
{
    struct Case {
        const char* name;
        QSize size;
        bool grey;
        bool progressive;
        int levels;  // the most a pixel of the page may differ from today's
    } cases[] = {
        {"colour", {900, 600}, false, false, 2},
        {"grey", {600, 900}, true, false, 2},
        // Today's page is a second generation of the file, encoded again
        // as a baseline JPEG: at a few of its pixels (2 in 935,000) that
        // shows by one level more.
        {"progressive colour", {640, 480}, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write_jpeg(root->root() + "/" + c.name + ".jpg", c.size, c.grey, c.progressive);
        // Has to come from read_picture: that is what ties the image to its file, and the device
        // can find the file's bytes through it.
        const QImage picture = read_picture(path);
        ASSERT_FALSE(picture.isNull());

        // Today's PDF: the same pixels in a picture of their own, which Qt
        // encodes again.
        QtPrinterDevice device;
        ASSERT_TRUE(device.set_paper_size(1));
        // copy() makes a new image with the same pixels but no tie to the file, so this page shows
        // what printing gives without passing the bytes through. It is the standard the second
        // document is measured against.
        ASSERT_TRUE(device.paint_picture(picture.copy(), 1440, 1440, 4320, 2880));
        ASSERT_TRUE(device.end_doc());
        const QString today = device.last_output_file();
        const QList<QByteArray> encoded = embedded_jpegs(today);
        ASSERT_EQ(encoded.size(), 1);
        EXPECT_NE(encoded.first(), file_bytes(path));

        ASSERT_TRUE(device.paint_picture(picture, 1440, 1440, 4320, 2880));
        ASSERT_TRUE(device.end_doc());
        const QString passed = device.last_output_file();
        const QList<QByteArray> embedded = embedded_jpegs(passed);
        ASSERT_EQ(embedded.size(), 1);
        EXPECT_EQ(embedded.first(), file_bytes(path));
        ASSERT_TRUE(pdf_info(passed).has_value());

        const QImage before = colour_page(today, 100, root->root() + "/today-page");
        const QImage after = colour_page(passed, 100, root->root() + "/passed-page");
        ASSERT_FALSE(before.isNull());
        // The two pages hold different encodings of the same picture, so a small difference per
        // channel is allowed for.
        EXPECT_LE(largest_difference(before, after), c.levels);
        // Two blank pages would also agree with each other; finding pixels darker than 250 proves
        // that the picture was really drawn.
        EXPECT_NE(dark_bounds(after.convertToFormat(QImage::Format_Grayscale8), 250), QRect());
    }
}

TEST_F(PdfPrinterTest, AChangedPictureOrAChangedFileIsEncodedAgain)
{
    const QString path = write_jpeg(root->root() + "/p.jpg", {400, 300}, false, false);
    const QByteArray original = file_bytes(path);
    // Overwrites the file in place. An ASSERT inside a lambda leaves the lambda alone, not the
    // test, and needs it to return nothing.
    const auto write = [&path](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    QByteArray one_byte_other = original;
    // Flips one bit in the middle, so the length stays the same and a comparison of sizes cannot
    // notice the change.
    one_byte_other[original.size() / 2] = static_cast<char>(original.at(original.size() / 2) ^ 0x01);

    struct Case {
        const char* name;
        // Each function reads first and changes something afterwards, because the order is what is
        // tested: the image in memory must be from before the change.
        std::function<QImage()> picture;  // read, and what happened after
        bool passed;
    } cases[] =
        {
            {"a pixel changed after reading",
             [&] {
        QImage p = read_picture(path);
        // Writing a pixel makes the image differ from what the file holds, so embedding the file
        // would print the old pixel.
        p.setPixel(10, 10, qRgb(255, 0, 0));
        return p;
             },
             false},
            {"a cut of the picture", [&] { return read_picture(path).copy(0, 0, 200, 300); }, false},
            {"one byte of the file other since",
             [&] {
        const QImage p = read_picture(path);
        write(one_byte_other);
        return p;
             },
             false},
      {"the file another picture since",
       [&] {
        const QImage p = read_picture(path);
        write_jpeg(path, {400, 300}, true, false);
        return p;
       },
       false},
        {"the file replaced and put back",
         [&] {
        // The file was written moments before it was read, so its contents decide: after two
        // writes the bytes are the same as those read, and they may be passed through.
        const QImage p = read_picture(path);
        write_jpeg(path, {400, 300}, true, false);
        write(original);
        return p;
         },
         true},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = c.picture();
        QtPrinterDevice device;
        ASSERT_TRUE(device.set_paper_size(1));
        ASSERT_TRUE(device.paint_picture(picture, 1440, 1440, 2880, 2160));
        ASSERT_TRUE(device.end_doc());
        const QList<QByteArray> embedded = embedded_jpegs(device.last_output_file());
        ASSERT_EQ(embedded.size(), 1);
        // Passed through: the file's bytes as they are now, whatever they
        // hold.
        EXPECT_EQ(embedded.first() == file_bytes(path), c.passed);
        // Puts the first contents back, so that a row starts from the same picture whatever the
        // row before did to the file.
        write(original);
    }
}

// A file last changed well before it was read is not hashed when read: its
// stamp alone must catch every write since, one that leaves the length and
// the modification time as they were included.
TEST_F(PdfPrinterTest, AFileSettledBeforeItWasReadPassesOnlyUntilItIsWritten)
{
    const QString path = write_jpeg(root->root() + "/settled.jpg", {400, 300}, false, false);
    const QByteArray original = file_bytes(path);
    // Kept so that a later write can be disguised by giving the file its old modification time
    // again.
    const QDateTime written = QFileInfo(path).lastModified();
    const auto write = [&path](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const auto set_modified = [&path](const QDateTime& when) {
        QFile f(path);
        // Setting the time needs an open file. ReadWrite is used because opening for writing alone
        // would empty it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    QByteArray one_byte_other = original;
    one_byte_other[original.size() / 2] = static_cast<char>(original.at(original.size() / 2) ^ 0x01);

    // The program's clock a minute on: every write above lies well before
    // the reads below.
    struct ClockBack {
        // Done in a destructor so that the program's clock is put back even when a failed ASSERT
        // leaves the test early; otherwise later tests would run with the shifted time.
        ~ClockBack() { program_clock::set_now(std::nullopt); }
    } clock_back;
    program_clock::set_now(QDateTime::currentDateTime().addSecs(60));

    struct Case {
        const char* name;
        std::function<void()> after_reading;
        bool passed;
    } cases[] =
        {
            {"left as it was", [] {}, true},
            {"one byte other since", [&] { write(one_byte_other); }, false},
            {"one byte other, the modification time put back",
             [&] {
        // The order matters: the write moves the modification time on, so the old time has to be
        // set after it. What is left to give the change away is something other than length and
        // modification time.
        write(one_byte_other);
        set_modified(written);
             },
             false},
            {"the file another picture since",
             [&] {
        write_jpeg(path, {400, 300}, true, false);
             },
             false},
      };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = read_picture(path);
        ASSERT_FALSE(picture.isNull());
        c.after_reading();
        QtPrinterDevice device;
        ASSERT_TRUE(device.set_paper_size(1));
        ASSERT_TRUE(device.paint_picture(picture, 1440, 1440, 2880, 2160));
        ASSERT_TRUE(device.end_doc());
        const QList<QByteArray> embedded = embedded_jpegs(device.last_output_file());
        ASSERT_EQ(embedded.size(), 1);
        EXPECT_EQ(embedded.first() == file_bytes(path), c.passed);
        write(original);
        // Also after the write, so that the next row again reads a file that looks long unchanged.
        set_modified(written);
    }
}

TEST_F(PdfPrinterTest, TwoPicturesAndTheirCopiesEachGetTheirOwnFile)
{
    const QString a = write_jpeg(root->root() + "/a.jpg", {300, 200}, false, false);
    const QString b = write_jpeg(root->root() + "/b.jpg", {300, 200}, true, false);
    const QImage first = read_picture(a);
    const QImage second = read_picture(b);
    // Has the size of the first picture but no tie to its file, so it must be encoded even though
    // the file of its source is passed on the next page.
    QImage own = first.copy();
    own.setPixel(0, 0, qRgb(0, 0, 0));

    QtPrinterDevice device;
    ASSERT_TRUE(device.set_paper_size(1));
    ASSERT_TRUE(device.set_copies(2));
    // The second picture is drawn before the first, and again at the end, so the files must be
    // matched by picture and not by the order in which they were read.
    ASSERT_TRUE(device.paint_picture(second, 0, 0, 1440, 960));
    ASSERT_TRUE(device.paint_picture(own, 0, 1440, 1440, 960));
    ASSERT_TRUE(device.new_page());
    ASSERT_TRUE(device.paint_picture(first, 0, 0, 1440, 960));
    ASSERT_TRUE(device.paint_picture(second, 0, 1440, 1440, 960));
    ASSERT_TRUE(device.end_doc());
    const QString pdf = device.last_output_file();
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 4);
    // pdfimages lists an image for each time a page draws it.
    const QList<QByteArray> embedded = embedded_jpegs(pdf);
    // Two pictures on each of two pages make four, and two copies make eight.
    ASSERT_EQ(embedded.size(), 8);
    for (int copy = 0; copy < 2; ++copy) {
        // Each copy takes four streams in drawing order: b's file, the changed copy encoded anew,
        // a's file, b's file again. The second round checks that repeated pages point to the same
        // pictures.
        EXPECT_EQ(embedded[copy * 4 + 0], file_bytes(b));
        EXPECT_NE(embedded[copy * 4 + 1], file_bytes(a));
        EXPECT_EQ(embedded[copy * 4 + 2], file_bytes(a));
        EXPECT_EQ(embedded[copy * 4 + 3], file_bytes(b));
    }
}

TEST(JpegPassThrough, OnlyFramesEveryPdfReaderDecodesPass)
{
    const auto frame = [](int sof, int precision, int components) {
        // The length is given because the header contains zero bytes, at which a plain string
        // constructor would stop.
        QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00", 8);
        jpeg += QByteArray("\xFF", 1) + char(sof) + QByteArray("\x00\x0B", 2) + char(precision) +
                QByteArray("\x00\x10\x00\x20", 4) + char(components) + QByteArray(3, '\x01');
        return jpeg;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        // No value means that the frame must be refused. The 12-bit row uses the same frame type
        // as the grey one that passes, so its precision alone decides; the row cut to 10 bytes
        // ends right after the frame's marker, before its size can be read.
        std::optional<int> components;
    } cases[] = {
        {"baseline colour", frame(0xC0, 8, 3), 3},
        {"extended grey", frame(0xC1, 8, 1), 1},
        {"progressive", frame(0xC2, 8, 3), 3},
        {"CMYK", frame(0xC0, 8, 4), std::nullopt},
        {"12-bit", frame(0xC1, 12, 3), std::nullopt},
        {"lossless", frame(0xC3, 8, 3), std::nullopt},
        {"arithmetic-coded", frame(0xC9, 8, 3), std::nullopt},
        {"cut short before its frame", frame(0xC0, 8, 3).left(10), std::nullopt},
        {"a PNG", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20, '\0'), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<JpegFrame> f = passable_jpeg_frame(c.bytes);
        EXPECT_EQ(f.has_value(), c.components.has_value()) << c.name;
        if (f && c.components) {
            EXPECT_EQ(f->components, *c.components) << c.name;
            // A JPEG frame gives the height before the width, so the 0x10 and 0x20 written above
            // must come back as 32 wide and 16 high.
            EXPECT_EQ(f->size, QSize(32, 16)) << c.name;
        }
    }
}

namespace {

// A PDF as Qt writes it, drawing each picture in turn.
QByteArray qt_pdf_of(const QList<QImage>& pictures)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    int y = 0;
    for (const QImage& p : pictures) {
        painter.drawImage(QRectF(0, y, 1000, 1000), p);
        // The pictures are 1000 high, so a step of 1200 leaves a gap and none overlaps the next.
        y += 1200;
    }
    // Ending the painter finishes the PDF in the buffer, so it has to happen before the bytes are
    // returned.
    painter.end();
    return pdf;
}

QImage white_stand_in(QSize size)
{
    QImage stand_in(size, QImage::Format_Mono);
    // Entry 0 is black and entry 1 white, so filling with 1 gives a white image of one bit per
    // pixel, unlike a picture in full colour.
    stand_in.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    stand_in.fill(1);
    return stand_in;
}

}  // namespace

// A stand-in is never left on the page: when its file's bytes cannot take
// its place, the PDF stays as Qt wrote it, whatever the other pictures
// could have passed, so that the document is drawn again with the pictures.
TEST_F(PdfPrinterTest, AStandInIsReplacedOrThePdfIsLeftAsItWas)
{
    const QByteArray jpeg = file_bytes(write_jpeg(root->root() + "/s.jpg", {64, 48}, false, false));
    const QByteArray other = file_bytes(write_jpeg(root->root() + "/o.jpg", {32, 48}, true, false));
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\0", 12);
    QImage real(64, 48, QImage::Format_RGB32);
    // One flat green, unlike the colour gradient in the JPEG file, so a stream that equals the
    // file cannot have come from encoding this image.
    real.fill(qRgb(10, 200, 30));
    struct Case {
        const char* name;
        std::optional<QByteArray> second_jpeg;  // the stand-in's file
        bool passed;
    } cases[] = {
        {"its file a JPEG of its size", jpeg, true},
        {"its file no JPEG a PDF reader decodes", png, false},
        {"its file a JPEG of another size", other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept beside the working copy, as pass_jpegs_through changes the bytes it is given and a
        // refused document must be compared with its first state.
        const QByteArray written = qt_pdf_of({real, white_stand_in({64, 48})});
        QByteArray pdf = written;
        // The first picture drawn as itself, its file passable.
        const QList<DrawnPicture> drawn = {DrawnPicture{{64, 48}, jpeg, {}},
                                           DrawnPicture{{64, 48}, c.second_jpeg, {64, 48}}};
        EXPECT_EQ(pass_jpegs_through(pdf, drawn), c.passed);
        if (!c.passed) {
            EXPECT_EQ(pdf, written);
            continue;
        }
        const QString path = root->root() + "/passed.pdf";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(pdf), pdf.size());
        // Closed so that the bytes are on disk before the file is read back by its path.
        f.close();
        const QList<QByteArray> embedded = embedded_jpegs(path);
        ASSERT_EQ(embedded.size(), 2);
        EXPECT_EQ(embedded[0], jpeg);
        EXPECT_EQ(embedded[1], jpeg);
    }
}
