// Printing the wanted list: heading by list, the rule, the list as one
// stream of lines across pages, portrait paper, the status text only for a
// list that really went to the printer, the flags cleared either way; and
// the list printed to a PDF file as poppler reads it back.

#include "app/settings.h"
#include "covers/cover_print_fixture.h"
#include "covers/test_services.h"
#include "covers/print_cover.h"
#include "covers/print_wanted_list.h"
#include "platform/codec1252.h"
#include "platform/print/paper_codes.h"
#include "platform/print/qt_printer_device.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

const QString k_nothing_printed = QStringLiteral("Nothing printed (21064)");

// The list as the wanted-covers window builds it.
QString list_text(int covers)
{
    QString text = QStringLiteral("\r\n\r\nCount |  ID NUMBER  |    TITLE \r\n") + QString(57, QLatin1Char('_')) +
                   QStringLiteral("\r\n\r\n");
    for (int i = 1; i <= covers; ++i)
        text += QStringLiteral("%1 | 10%2 | Wanted Title Number %1\r\n").arg(i).arg(i, 4, 10, QLatin1Char('0'));
    return text;
}

class WantedList : public CoverPrintFixture {
protected:
    void SetUp() override
    {
        CoverPrintFixture::SetUp();
        // The one text of this print that comes from the language file.
        QFile language(root->program_dir() + QStringLiteral("/language.dat"));
        ASSERT_TRUE(language.open(QIODevice::Append));
        language.write(codec1252::encode(QStringLiteral("21064=") + k_nothing_printed + QStringLiteral("\r\n")));
        language.close();

        settings.Print_Copies = 1;
        m_library.emplace(std::make_unique<NeededStatusRecorder>(needed_status));
        // A cover window that would print landscape is open.
        cover.cover_type = QStringLiteral("DVD");
        fill_cover();
        print_list_mode = false;
        printing_list = true;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const PrintCall& c : recording.calls_of(PrintCall::Kind::text))
            out << c.text;
        return out;
    }

    QStringList needed_status;
    std::optional<ScopedProvider<CoverLibraryServices>> m_library;
};

TEST_F(WantedList, EachListPrintsItsHeadingARuleAndItsLinesOnPortraitPaper)
{
    struct Case {
        bool mode;
        QString heading;
    };
    const Case cases[] = {{true, "Recent Covers Printed"}, {false, "Covers Currently Not Available"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        recording = RecordingPrinter();
        recording.set_current_x(0);
        recording.set_current_y(0);
        needed_status.clear();
        print_list_mode = c.mode;
        printing_list = true;
        ASSERT_TRUE(print_wanted_list(list_text(2)));

        const QStringList log = recording.log();
        EXPECT_TRUE(log.contains("orientation 1"));
        EXPECT_FALSE(log.contains("orientation 2"));
        // 12 points for the heading, 10 for the rest.
        const qsizetype heading_at = log.indexOf("text 0,0 \"" + c.heading + "\"");
        ASSERT_GE(heading_at, 0) << log.join('\n').toStdString();
        EXPECT_EQ(log.value(heading_at - 1), "font_size 12");
        EXPECT_EQ(log.value(heading_at + 1), "font_size 10");
        // The heading's line is 288 twips high; the rule 300 below its end,
        // across the printable width of portrait letter.
        EXPECT_EQ(log.value(heading_at + 2), "line 0,588 to 12240,588 w5");
        // The list starts with its line breaks, so its lines begin at the
        // left edge below the rule.
        EXPECT_TRUE(log.contains("text 0,1068 \"Count |  ID NUMBER  |    TITLE \""));
        EXPECT_TRUE(log.contains("text 0,1788 \"1 | 100001 | Wanted Title Number 1\""));
        EXPECT_TRUE(log.contains("text 0,2028 \"2 | 100002 | Wanted Title Number 2\""));
        EXPECT_EQ(texts().count(c.heading), 1);
        EXPECT_EQ(log.last(), "end_doc");
        EXPECT_EQ(recording.documents_ended(), 1);

        EXPECT_EQ(needed_status, QStringList{"List sent to Printer"});
        EXPECT_FALSE(printing_list);
        EXPECT_FALSE(print_list_mode);
    }
}

TEST_F(WantedList, LongListRunsOnToTheNextPageWithoutAnotherHeading)
{
    ASSERT_TRUE(print_wanted_list(list_text(100)));
    EXPECT_EQ(recording.pages(), 2);
    EXPECT_EQ(texts().count("Covers Currently Not Available"), 1);
    EXPECT_TRUE(texts().contains("100 | 100100 | Wanted Title Number 100"));
    const QList<PrintCall> lines = recording.calls_of(PrintCall::Kind::text);
    EXPECT_EQ(lines.last().page, 2);
    EXPECT_EQ(lines.first().page, 1);
}

TEST_F(WantedList, CopiesAndQualityComeFromTheSettings)
{
    settings.Print_Copies = 2;
    settings.Quality = QStringLiteral("600");
    ASSERT_TRUE(print_wanted_list(list_text(1)));
    EXPECT_TRUE(recording.log().contains("copies 2"));
    EXPECT_TRUE(recording.log().contains("quality 600"));
}

TEST_F(WantedList, NothingPrintedSaysSoAndStillClearsTheFlags)
{
    struct Case {
        const char* name;
        std::function<void(RecordingPrinter&)> break_printer;
        int killed;
    };
    const Case cases[] =
        {
            {"no printer installed", [](RecordingPrinter& p) { p.set_printers({}); }, 0},
            {"the printer refuses to end the document", [](RecordingPrinter& p) { p.refuse(PrintCall::Kind::end_doc); },
             1},
            {"the printer refuses every text and line",
             [](RecordingPrinter& p) {
        p.refuse(PrintCall::Kind::text);
        p.refuse(PrintCall::Kind::line);
             },
             0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording = RecordingPrinter();
        c.break_printer(recording);
        needed_status.clear();
        print_list_mode = true;
        printing_list = true;
        EXPECT_FALSE(print_wanted_list(list_text(3)));
        EXPECT_EQ(needed_status, QStringList{k_nothing_printed});
        EXPECT_EQ(recording.documents_ended(), 0);
        EXPECT_EQ(recording.documents_killed(), c.killed);
        EXPECT_FALSE(printing_list);
        EXPECT_FALSE(print_list_mode);
    }
}

TEST_F(WantedList, ANewListStartsAtTheTopOfItsPage)
{
    // Where an earlier document left the print position does not matter.
    recording.set_current_x(5000);
    recording.set_current_y(9000);
    ASSERT_TRUE(print_wanted_list(list_text(1)));
    EXPECT_TRUE(recording.log().contains("text 0,0 \"Covers Currently Not Available\""));
}

TEST_F(WantedList, NeitherHistoryNorStatisticsAreTouched)
{
    ASSERT_TRUE(print_wanted_list(list_text(2)));
    EXPECT_FALSE(QFile::exists(printed_history_path()));
    EXPECT_EQ(total_stats.Sent_To_Printer, 0);
    EXPECT_EQ(pending_stats.Sent_To_Printer, 0);
}

TEST_F(WantedList, PrintedToPdfShowsTheHeadingOnceAndEveryLine)
{
    QtPrinterDevice device;
    set_printer(&device);  // the fixture's TearDown takes it away again
    settings.Quality = QStringLiteral("300");
    const int covers = 90;
    ASSERT_TRUE(print_wanted_list(list_text(covers)));

    const QString pdf = device.last_output_file();
    ASSERT_FALSE(pdf.isEmpty());
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info);
    EXPECT_GE(info->pages, 2);
    for (const QSizeF& page : info->page_sizes)
        EXPECT_LT(page.width(), page.height());

    const QString text = pdf_text(pdf);
    EXPECT_EQ(text.count("Covers Currently Not Available"), 1) << text.toStdString();
    EXPECT_EQ(text.count("Count |"), 1);
    for (int i = 1; i <= covers; ++i) {
        const QString title = QStringLiteral("Wanted Title Number %1\n").arg(i);
        EXPECT_TRUE(text.contains(title)) << i;
    }
    // The last lines are on page 2 or later (pdftotext ends each page with a
    // form feed).
    const qsizetype first_break = text.indexOf(QLatin1Char('\f'));
    ASSERT_GT(first_break, 0);
    EXPECT_TRUE(text.mid(first_break).contains("Wanted Title Number 90"));
    EXPECT_FALSE(text.left(first_break).contains("Wanted Title Number 90"));
    pdf_page_image(pdf, 1, 72, artifacts_dir("covers") + "/wanted_list_page1.png");
}

}  // namespace
