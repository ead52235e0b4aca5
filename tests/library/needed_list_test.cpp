// The wanted list without its window: the ".zcn" text both ways (the
// writer's lines and quoting, the reader's field grammar and its two
// passes), the printable list, the printed rows marked and removed, and the
// matches in the catalogue.

#include "library/needed_list.h"
#include "platform/codec1252.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

// Checks the functions behind the wanted list, whose rows hold an id, a title and a printed flag,
// all as text. Rows become file text and come back through needed_list_text and
// read_needed_list_text, and the same kind of rows feeds the printable list, the marking and
// removing of printed rows and the search in the catalogue. The flag ties these together: it is
// the word True or False, it chooses which rows are listed for print, marking sets it, and removal
// and matching go by it. The fixture resets the shared program state around each test.
class NeededList : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// Inside an EXPECT macro the parentheses of this call keep the commas of a braced list within one
// macro argument.
QList<WantedRow> rows_of(std::initializer_list<WantedRow> rows)
{
    return QList<WantedRow>(rows);
}

std::string describe(const QList<WantedRow>& rows)
{
    QString out;
    // The arg() call with three texts fills the places in one go, so a title that holds %1 is
    // printed as it stands.
    for (const WantedRow& r : rows)
        out += QStringLiteral("[%1|%2|%3]").arg(r.id, r.title, r.printed);
    return out.toStdString();
}

// ---- the file's text ----

TEST_F(NeededList, TwoRowsAreExactlyTwoCrLfLinesThatReadBackTheSame)
{
    const QList<WantedRow> rows = rows_of({{"12", "Alien", "False"}, {"13", "Brazil", "True"}});
    const QString text = needed_list_text(rows);
    EXPECT_EQ(text, "12,Alien,False\r\n13,Brazil,True\r\n");

    const NeededListRead back = read_needed_list_text(text);
    EXPECT_TRUE(back.completed);
    EXPECT_FALSE(back.rest_unread);
    EXPECT_EQ(back.rows, rows) << describe(back.rows);
}

TEST_F(NeededList, NoRowsWriteNoText)
{
    EXPECT_EQ(needed_list_text({}), "");
}

struct WriteCase {
    const char* name;
    QString title;
    QString line;  // what the row "1,<title>,False" is written as
    // True when the title comes back whole from that line. Only these cases are read back.
    bool writable;
};

TEST_F(NeededList, TheWriterQuotesOnlyTitlesThatWouldNotReadBackWhole)
{
    // A comma, a line end, a leading blank or a leading quote makes the writer put the title in
    // quotes. Quotes inside are not doubled, and the reader ends a quoted field at the next quote:
    // ""Heat"" would come back as an empty title, and "Say "hi", Bob" would end after Say. Such
    // titles are therefore called not writable. A quote inside a bare title does no harm, since it
    // opens a field only at the start.
    const WriteCase cases[] = {
        {"plain", "Alien", "1,Alien,False\r\n", true},
        {"comma", "Crouching Tiger, Hidden Dragon", "1,\"Crouching Tiger, Hidden Dragon\",False\r\n", true},
        {"leading blank", " Alien", "1,\" Alien\",False\r\n", true},
        {"trailing blank stays bare", "Alien ", "1,Alien ,False\r\n", true},
        {"inner quote stays bare", "The \"Thing\"", "1,The \"Thing\",False\r\n", true},
        {"leading quote with a quote", "\"Heat\"", "1,\"\"Heat\"\",False\r\n", false},
        {"comma and a quote", "Say \"hi\", Bob", "1,\"Say \"hi\", Bob\",False\r\n", false},
        {"line end", "Two\r\nLines", "1,\"Two\r\nLines\",False\r\n", true},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(needed_list_text({{"1", c.title, "False"}}), c.line);
        EXPECT_EQ(needed_title_writable(c.title), c.writable);
        if (!c.writable)
            continue;
        const NeededListRead back = read_needed_list_text(c.line);
        EXPECT_TRUE(back.completed);
        EXPECT_EQ(back.rows, rows_of({{"1", c.title, "False"}})) << describe(back.rows);
    }
}

struct ReadCase {
    const char* name;
    QString text;
    QList<WantedRow> rows;
    // False when a record could not be read, the text ended inside one or the list ran out of
    // room. A printed word other than True or False ends the reading but leaves this true.
    bool completed;
    // True when reading broke off after at least one three-field row had been kept. It stays false
    // when nothing was kept, and also for an old two-field file that breaks off at A1 after two
    // rows.
    bool rest_unread;
};

TEST_F(NeededList, TheReaderTakesWhatItCanAndSaysHowFarItGot)
{
    const WantedRow a{"1", "Alien", "False"};
    const WantedRow b{"2", "Brazil", "True"};
    // An id is rounded to a whole number, halves to the even one (2.5 gives 2, 3.5 gives 4), and
    // must lie from -32768 to 32767. A line end parts fields just as a comma does, so three fields
    // make a record wherever the lines break: 1, Alien and False on two lines are one row. Blanks
    // before a field are skipped, and what follows a closing quote is dropped up to the next
    // comma. The old form has two fields to a row, and its rows get the flag False.
    const ReadCase cases[] = {
        {"empty text", "", {}, true, false},
        {"old two-field lines read with printed False",
         "5,Alien\r\n6,Brazil\r\n7,Heat\r\n",
         {{"5", "Alien", "False"}, {"6", "Brazil", "False"}, {"7", "Heat", "False"}},
         true,
         false},
        {"one old line", "5,Alien\r\n", {{"5", "Alien", "False"}}, true, false},
        {"Yes on line 3 keeps lines 1 and 2 and skips the rest",
         "1,Alien,False\r\n2,Brazil,True\r\n3,Heat,Yes\r\n4,Ronin,False\r\n",
         {a, b},
         true,
         false},
        {"printed is case sensitive", "1,Alien,false\r\n", {}, true, false},
        {"an empty title adds nothing and the next lines are read",
         "4,,False\r\n1,Alien,False\r\n2,Brazil,True\r\n",
         {a, b},
         true,
         false},
        {"007 gives 7", "007,Alien,False\r\n", {{"7", "Alien", "False"}}, true, false},
        {"2.7 gives 3", "2.7,Alien,False\r\n", {{"3", "Alien", "False"}}, true, false},
        {"2.5 gives 2", "2.5,Alien,False\r\n", {{"2", "Alien", "False"}}, true, false},
        {"3.5 gives 4", "3.5,Alien,False\r\n", {{"4", "Alien", "False"}}, true, false},
        {"negative id", "-5,Alien,False\r\n", {{"-5", "Alien", "False"}}, true, false},
        {"16-bit ends",
         "32767,Alien,False\r\n-32768,Brazil,True\r\n",
         {{"32767", "Alien", "False"}, {"-32768", "Brazil", "True"}},
         true,
         false},
        {"A1 on line 3 keeps lines 1 and 2 with no duplicate",
         "1,Alien,False\r\n2,Brazil,True\r\nA1,Heat,False\r\n4,Ronin,False\r\n",
         {a, b},
         false,
         true},
        {"A1 on line 1 reads nothing", "A1,Alien,False\r\n2,Brazil,True\r\n", {}, false, false},
        {"40000 fails its record", "40000,Alien,False\r\n", {}, false, false},
        {"40000 after a row", "1,Alien,False\r\n40000,Brazil,True\r\n", {a}, false, true},
        {"an empty id is no number", ",Alien,False\r\n", {}, false, false},
        {"an old file with A1 on line 3 keeps lines 1 and 2",
         "1,Alien\r\n2,Brazil\r\nA1,Heat\r\n",
         {{"1", "Alien", "False"}, {"2", "Brazil", "False"}},
         false,
         false},
        {"leading blanks are skipped", "  1,   Alien,  False\r\n", {a}, true, false},
        {"records are not bound to lines", "1,Alien,False,2,Brazil,True\r\n", {a, b}, true, false},
        {"a record runs over a line end", "1,Alien\r\nFalse\r\n2,Brazil,True\r\n", {a, b}, true, false},
        {"a quoted title holds commas",
         "1,\"Alien, the Director's Cut\",False\r\n",
         {{"1", "Alien, the Director's Cut", "False"}},
         true,
         false},
        {"text after a closing quote is dropped", "1,\"Alien\" extra,False\r\n", {a}, true, false},
        {"an open quote fails the record", "1,Alien,False\r\n2,\"Brazil,True\r\n", {a}, false, true},
        {"the text ends inside a record", "1,Alien,False\r\n2,Brazil", {a}, false, true},
        {"the last line without its line end", "1,Alien,False\r\n2,Brazil,True", {a, b}, true, false},
        {"LF and CR line ends", "1,Alien,False\n2,Brazil,True\r", {a, b}, true, false},
        {"blank lines between and after rows", "1,Alien,False\r\n\r\n2,Brazil,True\r\n\r\n  \r\n", {a, b}, true, false},
        {"a comma after the last field ends nothing more", "1,Alien,False,\r\n", {a}, true, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const NeededListRead r = read_needed_list_text(c.text);
        EXPECT_EQ(r.rows, c.rows) << describe(r.rows);
        EXPECT_EQ(r.completed, c.completed);
        EXPECT_EQ(r.rest_unread, c.rest_unread);
    }
}

TEST_F(NeededList, TitlesThatNeedQuotesRoundTripInAListOfSeveralRows)
{
    // Records are not bound to lines, so one title split at its comma would shift the fields of
    // the rows after it. Several rows in one text show that this does not happen.
    const QList<WantedRow> rows = rows_of({
        {"1", "Crouching Tiger, Hidden Dragon", "False"},
        {"2", " Leading Blank", "True"},
        {"3", "The \"Thing\"", "False"},
        {"4", "Plain", "True"},
    });
    const NeededListRead back = read_needed_list_text(needed_list_text(rows));
    EXPECT_TRUE(back.completed);
    EXPECT_EQ(back.rows, rows) << describe(back.rows);
}

TEST_F(NeededList, AReadStopsAtTheListsRoomAndLeavesTheRestUnread)
{
    QString text;
    for (int i = 0; i < k_wanted_rows_max + 2; ++i)
        text += QStringLiteral("1,T%1,False\r\n").arg(i);
    const NeededListRead r = read_needed_list_text(text);
    EXPECT_EQ(r.rows.size(), k_wanted_rows_max);
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(r.rest_unread);
    EXPECT_EQ(r.rows.last().title, QStringLiteral("T%1").arg(k_wanted_rows_max - 1));
}

// ---- the printable list ----

TEST_F(NeededList, Pad4FillsToFourCharactersOrEmpties)
{
    // Blanks are taken out first, wherever they stand, and then zeros fill the left: "1 2" becomes
    // 12 and then 0012. More than four characters left, or none, give an empty text. Letters are
    // padded like digits.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"7", "0007"}, {"123", "0123"}, {"1234", "1234"},    {"12345", ""},  {"1 2", "0012"},
        {"", ""},      {"   ", ""},     {" 12 34 ", "1234"}, {"ab", "00ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pad4(c.in), c.out) << "pad4(\"" << c.in.toStdString() << "\")";
}

// Two line ends, the column line, a rule and a blank line, in that order; the test of the
// ten-thousandth line counts on these five lines to find its first row.
const QString k_heading = QStringLiteral("\r\n\r\n"
                                         "Count |  ID NUMBER  |    TITLE \r\n"
                                         "_________________________________________________________\r\n\r\n");

TEST_F(NeededList, ThePrintableListIsByteForByteTheHeadingAndOneLinePerChosenRow)
{
    const QList<WantedRow> rows = rows_of({
        {"12", "Alien", "False"},
        {"13", "Brazil", "True"},
        {"12345", "Heat", "False"},
        {"1 2", "Ronin", "True"},
        {"7", "Se7en", "False"},
    });
    // The second argument picks the rows by their printed flag, and the number counts the picked
    // rows only, so Heat is 0002 though it stands third. Its id 12345 is too long for four places
    // and leaves the field empty, while the spaces around it remain.
    EXPECT_EQ(needed_print_text(rows, false), k_heading + "0001   |       0012        |      Alien\r\n"
                                                          "0002   |               |      Heat\r\n"
                                                          "0003   |       0007        |      Se7en\r\n");
    EXPECT_EQ(needed_print_text(rows, true), k_heading + "0001   |       0013        |      Brazil\r\n"
                                                         "0002   |       0012        |      Ronin\r\n");
    EXPECT_EQ(k_heading.mid(4, 31), "Count |  ID NUMBER  |    TITLE ");
}

TEST_F(NeededList, ThePrintableListIsTheHeadingAloneWhenNoRowQualifies)
{
    const QList<WantedRow> unprinted = rows_of({{"1", "Alien", "False"}});
    EXPECT_EQ(needed_print_text(unprinted, true), k_heading);
    EXPECT_EQ(needed_print_text({}, false), k_heading);
}

TEST_F(NeededList, TheTenThousandthLineHasAnEmptyNumberField)
{
    QList<WantedRow> rows;
    // 10001 rows would be numbered 1 to 10001; 9999 is the last number that fits into four places,
    // and from 10000 on the field is empty, not cut.
    for (int i = 0; i < 10001; ++i)
        rows.append({"1", QStringLiteral("T%1").arg(i), "False"});
    const QStringList lines = needed_print_text(rows, false).split(QStringLiteral("\r\n"));
    // Two empty lines, the heading, the rule and an empty line come first.
    const int first = 5;
    EXPECT_EQ(lines.at(first), "0001   |       0001        |      T0");
    EXPECT_EQ(lines.at(first + 9998), "9999   |       0001        |      T9998");
    EXPECT_EQ(lines.at(first + 9999), "   |       0001        |      T9999");
    EXPECT_EQ(lines.at(first + 10000), "   |       0001        |      T10000");
}

// ---- marking and removing ----

struct MarkCase {
    const char* name;
    QList<WantedRow> rows;
    QStringList printed;
    QList<int> marked;
    QList<WantedRow> after;
};

// Each printed title takes the first row of that title still at False, whatever the case of its
// letters. In the first case ALIEN takes the row at index 1, and Alien, finding that one marked,
// takes index 2. A printed title with no such row left is passed over.
TEST_F(NeededList, EachPrintedTitleMarksOneWantedRowNotMarkedYet)
{
    const MarkCase cases[] = {
        {"two printed rows of one title mark two wanted rows of it",
         {{"1", "Heat", "False"}, {"2", "Alien", "False"}, {"3", "alien", "False"}},
         {"ALIEN", "Alien"},
         {1, 2},
         {{"1", "Heat", "False"}, {"2", "Alien", "True"}, {"3", "alien", "True"}}},
        {"one printed row marks only the first wanted row of its title",
         {{"1", "Alien", "False"}, {"2", "Alien", "False"}},
         {"alien"},
         {0},
         {{"1", "Alien", "True"}, {"2", "Alien", "False"}}},
        {"a row marked already is passed over for the next one",
         {{"1", "Alien", "True"}, {"2", "Heat", "False"}, {"3", "Alien", "False"}},
         {"Alien"},
         {2},
         {{"1", "Alien", "True"}, {"2", "Heat", "False"}, {"3", "Alien", "True"}}},
        {"more printed rows than wanted rows mark each wanted row once",
         {{"1", "Alien", "False"}},
         {"Alien", "Alien", "Alien"},
         {0},
         {{"1", "Alien", "True"}}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        QList<WantedRow> rows = c.rows;
        EXPECT_EQ(mark_printed_rows(rows, c.printed), c.marked);
        EXPECT_EQ(rows, c.after) << describe(rows);
    }
}

TEST_F(NeededList, MarkingFindsTitlesWhateverTheirCaseAndIgnoresTitlesNotInTheList)
{
    QList<WantedRow> rows = rows_of({{"1", "Été", "False"}, {"2", "Brazil", "True"}, {"3", "Heat", "False"}});
    // Whole titles are compared, so "Heat 2" leaves Heat unmarked, and letters with accents match
    // across case as well.
    const QList<int> marked = mark_printed_rows(rows, {"Ronin", "ÉTÉ", "brazil", "Heat 2"});
    // "brazil" has no wanted row left to mark: its only one is marked already.
    EXPECT_EQ(marked, (QList<int>{0}));
    EXPECT_EQ(rows[0].printed, "True");
    EXPECT_EQ(rows[1].printed, "True");
    EXPECT_EQ(rows[2].printed, "False");
}

TEST_F(NeededList, AnIdIsReadableWhenTheFileReadsItBackFromOneTo32767)
{
    struct IdCase {
        const char* id;
        bool readable;
    };
    // The test is what the reader makes of the id, narrowed to 1 and up: 0.4 rounds to 0 and -3 is
    // refused, though the reader itself takes negative ids. A 3 in quotes reads as 3, but a single
    // opening quote would swallow what follows it.
    const IdCase cases[] = {
        {"1", true},  {"12", true},  {"32767", true}, {"007", true},    {" 5", true},     {"2.7", true},
        {"0", false}, {"-3", false}, {"0.4", false},  {"32768", false}, {"40000", false}, {"A1", false},
        {"x", false}, {"", false},   {"1,2", false},  {"\"3\"", true},  {"\"3", false},   {"3\r\n4", false},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(needed_id_readable(QString::fromUtf8(c.id)), c.readable);
        if (!c.readable)
            continue;
        // What ADD lets in, the file gives back: one row, nothing lost after it.
        const QList<WantedRow> rows{{QString::fromUtf8(c.id), "Alien", "False"}, {"9", "Brazil", "True"}};
        const NeededListRead back = read_needed_list_text(needed_list_text(rows));
        EXPECT_TRUE(back.completed);
        EXPECT_EQ(back.rows.size(), 2);
    }
}

TEST_F(NeededList, RemovingPrintedRowsTakesEveryOneOutAndReturnsTheirTitlesInOrder)
{
    const WantedRow a{"1", "Alien", "False"};
    const WantedRow b{"2", "Brazil", "False"};
    const WantedRow c{"3", "Heat", "False"};
    auto printed = [](WantedRow r) {
        r.printed = "True";
        return r;
    };
    // Neighbouring printed rows are the case to watch: a loop that steps on after taking out row 1
    // would skip row 2, which has moved up into its place.
    const struct {
        const char* name;
        QList<WantedRow> before;
        QList<WantedRow> after;
        QStringList removed;
    } cases[] = {
        {"first row", {printed(a), b, c}, {b, c}, {"Alien"}},
        {"rows 1 and 2", {printed(a), printed(b), c}, {c}, {"Alien", "Brazil"}},
        {"the last row", {a, b, printed(c)}, {a, b}, {"Heat"}},
        {"first and last", {printed(a), b, printed(c)}, {b}, {"Alien", "Heat"}},
        {"all rows", {printed(a), printed(b), printed(c)}, {}, {"Alien", "Brazil", "Heat"}},
        {"none", {a, b, c}, {a, b, c}, {}},
        {"empty list", {}, {}, {}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        QList<WantedRow> rows = t.before;
        EXPECT_EQ(remove_printed_rows(rows), t.removed);
        EXPECT_EQ(rows, t.after) << describe(rows);
    }
}

// ---- matches in the catalogue ----

TEST_F(NeededList, MatchesFollowTheWantedRowsAndTheCatalogueOrder)
{
    // Results are grouped by wanted row, each group in catalogue order, so a title can come twice:
    // Alien gives three titles, and the wanted row Alien 3 then gives Alien 3 again.
    const QStringList catalogue = {"Aliens", "Alien", "Alien 3", "Brazil", "Heat", "ÉTÉ"};
    const struct {
        const char* name;
        QList<WantedRow> rows;
        // True asks for the whole title, false for a catalogue title that contains the wanted one;
        // neither looks at the case of the letters.
        bool exact;
        QStringList matches;
    } cases[] = {
        {"containment", {{"1", "alien", "False"}}, false, {"Aliens", "Alien", "Alien 3"}},
        {"exact", {{"1", "alien", "False"}}, true, {"Alien"}},
        {"printed rows never match", {{"1", "Alien", "True"}, {"2", "Heat", "False"}}, false, {"Heat"}},
        {"printed exact rows never match", {{"1", "alien", "True"}}, true, {}},
        {"a title matching two rows comes twice",
         {{"1", "Alien", "False"}, {"2", "Alien 3", "False"}},
         false,
         {"Aliens", "Alien", "Alien 3", "Alien 3"}},
        {"no match", {{"1", "Ronin", "False"}}, false, {}},
        {"letters beyond Latin", {{"1", "été", "False"}}, true, {"ÉTÉ"}},
        {"blanks count as they stand", {{"1", "Alien_3", "False"}}, false, {}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        int steps = 0;
        EXPECT_EQ(find_needed_matches(t.rows, catalogue, t.exact, [&] { ++steps; }), t.matches);
        // One step for each wanted row, printed rows included: the case with one printed row of
        // two still counts 2.
        EXPECT_EQ(steps, t.rows.size());
    }
}

TEST_F(NeededList, MatchesWithoutAProgressStepAndWithAnEmptyCatalogue)
{
    const QList<WantedRow> rows = rows_of({{"1", "Alien", "False"}});
    EXPECT_EQ(find_needed_matches(rows, {"Alien"}, true), QStringList{"Alien"});
    EXPECT_TRUE(find_needed_matches(rows, {}, false).isEmpty());
}

// A wanted list goes to its file and back unchanged, whatever its titles'
// script: in Windows-1252 byte for byte when it can hold them, else as
// UTF-8 after a byte-order mark.
TEST_F(NeededList, RowsOfAnyScriptReadBackFromTheFileExactly)
{
    struct Case {
        const char* name;
        QList<WantedRow> rows;
        bool code_page;  // written in Windows-1252
    } cases[] = {
        {"ASCII", {{"12", "Alien", "False"}, {"13", "Brazil", "True"}}, true},
        {"code page letters",
         {{"1", QString::fromUtf8("Amélie"), "False"}, {"2", QString::fromUtf8("Æon – “Flux”"), "True"}},
         true},
        {"Cyrillic", {{"1", QString::fromUtf8("Крик"), "False"}, {"2", "Alien", "True"}}, false},
        {"Japanese", {{"7", QString::fromUtf8("千と千尋の神隠し"), "False"}}, false},
        {"quoted, with a comma", {{"3", QString::fromUtf8("Крик, часть 2"), "False"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = needed_list_text(c.rows);
        // One letter outside the code page turns the whole text to UTF-8, the row Alien included.
        // The byte-order mark EF BB BF then tells the two forms apart when the bytes are read.
        const QByteArray bytes = codec1252::encode_lossless(text);
        EXPECT_EQ(bytes == codec1252::encode(text), c.code_page);
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), !c.code_page);
        const NeededListRead back = read_needed_list_text(codec1252::decode_lossless(bytes));
        EXPECT_TRUE(back.completed);
        EXPECT_EQ(back.rows, c.rows);
    }
}

}  // namespace
