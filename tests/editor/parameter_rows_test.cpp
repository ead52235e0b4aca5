// The parameter dialog's rows without widgets: where each row goes in
// twips, how tall the dialog grows, and how typed numbers are read.

#include "editor/parameter_rows.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using namespace parameter_rows;

class ParameterRows : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// A text box, a check box and a text box: the check box carries its
// caption and its label stays hidden, yet the third row sits below that
// hidden label as if it were shown; the first text box is 60 twips above
// its label, later controls level with theirs.
TEST_F(ParameterRows, TextCheckTextRowsStackOn190TwipGaps)
{
    const std::vector<Row> rows = place_rows({text_box, check_box, text_box});
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        int label_top;
        bool label_shown;
        TwipsRect control;
    } want[] = {
        {360, true, {2100, 300, 3075, 315}},
        {360 + 195 + 190, false, {2100, 745, 2955, 255}},
        {745 + 195 + 190, true, {2100, 1130, 3075, 315}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].label_top, want[i].label_top);
        EXPECT_EQ(rows[i].label_shown, want[i].label_shown);
        EXPECT_EQ(rows[i].control, want[i].control);
    }
    // OK and Cancel's strip (735) begins 190 below the last label's bottom.
    EXPECT_EQ(inner_height(rows.back()), 1130 + 195 + 190 + 735);
}

// The first row of each type at the designed places.
TEST_F(ParameterRows, FirstRowOfEachTypeAtItsDesignedPlace)
{
    const struct {
        int type;
        TwipsRect control;
        bool label_shown;
    } cases[] = {
        {text_box, {2100, 300, 3075, 315}, true},       {color_button, {2100, 300, 855, 315}, true},
        {drop_down, {2100, 360, 3015, 315}, true},      {check_box, {2100, 360, 2955, 255}, false},
        {option_button, {2100, 360, 3075, 255}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Row row = place_row(c.type, nullptr);
        EXPECT_EQ(row.label_top, 360);
        EXPECT_EQ(row.control, c.control);
        EXPECT_EQ(row.label_shown, c.label_shown);
        EXPECT_EQ(inner_height(row), 360 + 195 + 190 + 735);
    }
}

// A label that wrapped to two lines pushes the next row down by its own
// height, not by the designed one; a later row of any type is level with
// its label.
TEST_F(ParameterRows, ATallLabelPushesTheNextRowByItsHeight)
{
    const std::vector<Row> rows = place_rows({text_box, drop_down, color_button}, {195, 390, 255});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].label_top, 745);
    EXPECT_EQ(rows[1].control.top, 745);
    EXPECT_EQ(rows[2].label_top, 745 + 390 + 190);
    EXPECT_EQ(rows[2].control, (TwipsRect{2100, 1325, 855, 315}));
    EXPECT_EQ(inner_height(rows[2]), 1325 + 255 + 190 + 735);
}

TEST_F(ParameterRows, OnlyTypesZeroToFourAreRows)
{
    for (int type : {-1, 5, 100})
        EXPECT_FALSE(valid_type(type)) << type;
    for (int type = 0; type <= 4; ++type)
        EXPECT_TRUE(valid_type(type)) << type;
}

// The number a text starts with, rounded half to even; thresholds and
// opacity held to a byte, the other values to the 32-bit range.
TEST_F(ParameterRows, TypedNumbersReadFromTheStartOfTheText)
{
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
    const struct {
        const char* text;
        double number;
        std::int32_t as_long;
        int as_byte;
    } cases[] = {
        {"12abc", 12, 12, 12},
        {"", 0, 0, 0},
        {"7.5", 7.5, 8, 8},
        {"6.5", 6.5, 6, 6},
        {"  42 ", 42, 42, 42},
        {"abc12", 0, 0, 0},
        {"-3", -3, -3, 0},
        {"+9", 9, 9, 9},
        {".5", 0.5, 0, 0},
        {"1.5x", 1.5, 2, 2},
        {"1e3", 1000, 1000, 255},
        {"2e", 2, 2, 2},
        {"3e-1", 0.3, 0, 0},
        {"-", 0, 0, 0},
        {"254.5", 254.5, 254, 254},
        {"255.5", 255.5, 256, 255},
        {"300", 300, 300, 255},
        {"99999999999", 99999999999.0, top, 255},
        {"-99999999999", -99999999999.0, bottom, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_DOUBLE_EQ(leading_number(text), c.number);
        EXPECT_EQ(read_long(text), c.as_long);
        EXPECT_EQ(read_byte(text), c.as_byte);
    }
}

}  // namespace
