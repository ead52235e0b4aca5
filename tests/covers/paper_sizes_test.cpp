/*
 * Checks the conversion between paper names and codes, the papers offered for a paper class, and
 * the handing of a chosen paper to the printer. Names are compared exactly, and anything unknown
 * falls back to legal, code 5. The printer tests watch settings.Paper_Size beside the recording
 * printer, because the two can end up different.
 */
#include "app/settings.h"
#include "covers/covers_fixture.h"
#include "covers/paper_sizes.h"

#include <gtest/gtest.h>

namespace {

TEST(PaperSizes, NamesAndCodesConvertBothWaysOnTheSixPapers)
{
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"8 1/2 x 11", 1},       {"8 1/2 x 14", 5},        {"A3, 297 x 420 mm", 8},
        {"A4, 210 x 297 mm", 9}, {"A5, 148 x 210 mm", 11}, {"11 x 17", 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paper_code(c.name), c.code) << c.name;
        EXPECT_EQ(paper_name(c.code), c.name) << c.code;
    }
}

TEST(PaperSizes, AnyOtherNameGivesLegalAndAnyOtherCodeShowsLegal)
{
    // One blank or one letter case is enough to miss: "8 1/2 x 11 " with its final blank gives 5,
    // not 1.
    for (const char* name : {"", "a4, 210 x 297 mm", "A4", "Letter", "8 1/2 x 11 ", "11x17", "A5, 148 x 210 MM"})
        EXPECT_EQ(paper_code(name), 5) << name;
    for (int code : {0, 2, 3, 4, 10, 16, 18, -1, 32767})
        EXPECT_EQ(paper_name(code), "8 1/2 x 14") << code;
}

TEST(PaperSizes, PaperClassChoosesThePapersOffered)
{
    // The list grows as the class falls: class 3 has these three, 2 adds A4, 1 adds letter and 0
    // adds A5. Below 0 the list stays full, while 4 gives none. The order counts too, since string
    // lists compare place by place.
    const QStringList three = {"11 x 17", "A3, 297 x 420 mm", "8 1/2 x 14"};
    struct Case {
        int paper_class;
        QStringList papers;
    } cases[] = {
        {3, three},
        {2, three + QStringList{"A4, 210 x 297 mm"}},
        {1, three + QStringList{"A4, 210 x 297 mm", "8 1/2 x 11"}},
        {0, three + QStringList{"A4, 210 x 297 mm", "8 1/2 x 11", "A5, 148 x 210 mm"}},
        {-1, three + QStringList{"A4, 210 x 297 mm", "8 1/2 x 11", "A5, 148 x 210 mm"}},
        {4, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(papers_for_class(c.paper_class), c.papers) << c.paper_class;
}

using SetPrinterPaper = CoversFixture;

TEST_F(SetPrinterPaper, SetsPaperSizeAndThePrinterPaper)
{
    // The setting and the printer differ in the first case only: 11 x 17 is stored as 17, but a
    // printer named exactly "Acrobat Distiller" is given 3. Another letter case or a final blank
    // in the name makes it an ordinary printer.
    struct Case {
        const char* printer;
        const char* paper;
        int paper_size;     // Paper_Size afterwards
        int printer_paper;  // what the printer was given
    } cases[] = {
        {"Acrobat Distiller", "11 x 17", 17, 3},
        {"Office Laser", "11 x 17", 17, 17},
        {"acrobat distiller", "11 x 17", 17, 17},
        {"Acrobat Distiller ", "11 x 17", 17, 17},
        {"Acrobat Distiller", "A4, 210 x 297 mm", 9, 9},
        {"Office Laser", "A5, 148 x 210 mm", 11, 11},
        {"Office Laser", "", 5, 5},
        {"Office Laser", "a4, 210 x 297 mm", 5, 5},
        {"Office Laser", "8 1/2 x 11", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + " / " + c.paper);
        recording = RecordingPrinter();
        recording.set_printers({c.printer});
        // 0 is no expected result, so a setting left unwritten shows up.
        settings.Paper_Size = 0;
        EXPECT_TRUE(set_printer_paper(c.paper));
        EXPECT_EQ(settings.Paper_Size, c.paper_size);
        EXPECT_EQ(recording.log(), QStringList({QStringLiteral("paper %1").arg(c.printer_paper)}));
        EXPECT_EQ(recording.paper_size(), c.printer_paper);
    }
}

TEST_F(SetPrinterPaper, RefusedPaperIsReportedAfterPaperSizeChanged)
{
    // Paper 9 is in place when 11 is refused. The setting has moved to 11 by then and is not taken
    // back, so after a false result it no longer tells what the printer uses.
    recording.refuse_paper(11);
    ASSERT_TRUE(recording.set_paper_size(9));
    settings.Paper_Size = 9;
    EXPECT_FALSE(set_printer_paper("A5, 148 x 210 mm"));
    EXPECT_EQ(settings.Paper_Size, 11);
    EXPECT_EQ(recording.paper_size(), 9);
}

}  // namespace
