// The font list's order, row places and scroll range, and the text
// commit's position and lines, without windows.

#include "editor/font_list_rules.h"
#include "editor/tools/text_commit.h"

#include <gtest/gtest.h>

namespace {

// Checks the font list's arithmetic and the text commit's helpers with tables of inputs and
// expected results, needing no window or loaded font. Row places are worked out from a name height
// and the sample heights, and the same rows then serve to find the list's height and the row under
// a pointer. The scroll range depends only on two heights and a row count. Sorting must be stable
// as well as blind to case, which the two opposite orders of abc and ABC prove.
TEST(FontListRules, NamesSortWithoutRegardToCaseAndKeepTiesInOrder)
{
    struct Case {
        const char* name;
        QStringList in;
        QStringList out;
    } cases[] = {
        {"upper case does not come first",
         {"DejaVu Serif", "dejavu sans", "Arial", "DejaVu Sans Mono"},
         {"Arial", "dejavu sans", "DejaVu Sans Mono", "DejaVu Serif"}},
        {"a shorter name before its longer ones",
         {"Sans Mono", "Sans", "sans bold"},
         {"Sans", "sans bold", "Sans Mono"}},
        {"names equal but for case keep their order", {"abc", "ABC", "Abc"}, {"abc", "ABC", "Abc"}},
        {"the same, the other way in", {"ABC", "abc", "Abc"}, {"ABC", "abc", "Abc"}},
        {"no names", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(font_list::sorted_names(c.in), c.out);
    }
}

TEST(FontListRules, EachRowStartsOnePixelBelowTheSampleBefore)
{
    // Name lines 13 high; samples of three heights.
    const std::vector<font_list::Row> rows = font_list::layout_rows(13, {19, 22, 17});
    // A sample starts where its name line ends, and the next row skips one pixel for the
    // separator: 0 + 13 + 19 = 32, so row 1 starts at 33; 33 + 13 + 22 = 68, so row 2 starts at
    // 69.
    const std::vector<font_list::Row> expected = {
        {0, 13, 13, 19},
        {33, 13, 46, 22},
        {69, 13, 82, 17},
    };
    EXPECT_EQ(rows, expected);
    // Each separator stands at its sample's bottom, the next row just under it.
    EXPECT_EQ(rows[0].split_top(), 32);
    EXPECT_EQ(rows[1].name_top, rows[0].split_top() + 1);
    // The list ends at the last sample's bottom, 82 + 17 = 99, with no extra pixel for a separator
    // after it.
    EXPECT_EQ(font_list::list_height(rows), 99);
    EXPECT_EQ(font_list::list_height({}), 0);
}

TEST(FontListRules, PointerHeightsFindTheirRow)
{
    const std::vector<font_list::Row> rows = font_list::layout_rows(13, {19, 22, 17});
    // A row covers its name line and its sample. The separators at 32 and 68 belong to no row, and
    // neither does 99, the first height past the last row.
    struct Case {
        int y;
        int row;
    } cases[] = {
        {-1, -1}, {0, 0},  {12, 0},  {13, 0}, {31, 0}, {32, -1},  // row 0's separator
        {33, 1},  {67, 1}, {68, -1}, {69, 2}, {98, 2}, {99, -1}, {500, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(font_list::row_at(rows, c.y), c.row);
    }
}

TEST(FontListRules, ScrollRangeLetsTheLastRowReachTheBottom)
{
    // A list no taller than the inside gets the default range. Otherwise the numbers are the
    // excess height, the average row height rounded, and the inner height: 206 - 205 = 1, 206 / 5
    // = 41.2 gives 41, then 205. Averages ending in .5 go to the even number, so plain rounding up
    // would fail the 62.5 case.
    struct Case {
        const char* name;
        int list_height;
        int inner_height;
        int rows;
        font_list::ScrollRange range;
    } cases[] = {
        {"fits", 150, 205, 4, {}},
        {"exactly fits", 205, 205, 5, {}},
        {"one pixel too tall", 206, 205, 5, {true, 1, 41, 205}},
        {"many fonts", 1000, 205, 30, {true, 795, 33, 205}},
        {"average 62.5 rounds to the even 62", 250, 205, 4, {true, 45, 62, 205}},
        {"average 67.5 rounds to the even 68", 270, 205, 4, {true, 65, 68, 205}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(font_list::scroll_range(c.list_height, c.inner_height, c.rows), c.range);
    }
}

TEST(TextCommit, BoxOnTheViewGivesItsPicturePosition)
{
    // Zoom is a percentage, so a view position is multiplied by 100 and divided by it: at zoom 30,
    // (15, 9) becomes (50, 30).
    struct Case {
        QPointF view;
        double zoom;
        QPointF picture;
    } cases[] = {
        {{100, 50}, 200, {50, 25}}, {{100, 50}, 100, {100, 50}}, {{100, 50}, 50, {200, 100}},
        {{0, 0}, 300, {0, 0}},      {{15, 9}, 30, {50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        const QPointF at = text_commit::print_position(c.view, c.zoom);
        EXPECT_DOUBLE_EQ(at.x(), c.picture.x());
        EXPECT_DOUBLE_EQ(at.y(), c.picture.y());
    }
}

TEST(TextCommit, TypedLineBreaksAloneSplitTheText)
{
    // A carriage return with a line feed counts as one break, and either alone also splits. The
    // long line stays whole, because wrapping in the box is not a typed break.
    struct Case {
        QString text;
        QStringList lines;
    } cases[] = {
        {"Hello", {"Hello"}},
        {"one\ntwo\nthree", {"one", "two", "three"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"a\n\nb", {"a", "", "b"}},
        {"ends with a break\n", {"ends with a break", ""}},
        {"", {""}},
        {"a long line the box may wrap but the user never broke",
         {"a long line the box may wrap but the user never broke"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(text_commit::lines_of(c.text), c.lines);
    }
}

}  // namespace
