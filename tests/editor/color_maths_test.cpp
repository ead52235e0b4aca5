// The editor's colour arithmetic: colour values, the bars' thumb rules, the
// ramps, the swatch grid, the picker's hue bar and shade square and the
// value selector's value.

#include "editor/color_maths.h"
#include "editor/option_bar_rules.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

class ColorMathsTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

using color_value::Components;

TEST_F(ColorMathsTest, SplitBuildAndTheOneConversion)
{
    struct Row {
        std::int32_t value;
        Components split;
        QRgb shown;  // clamped: a negative value shows black
    } rows[] = {
        {0, {0, 0, 0}, qRgb(0, 0, 0)},
        {255, {255, 0, 0}, qRgb(255, 0, 0)},
        {65280, {0, 255, 0}, qRgb(0, 255, 0)},
        {16711680, {0, 0, 255}, qRgb(0, 0, 255)},
        {16777215, {255, 255, 255}, qRgb(255, 255, 255)},
        {0x123456, {0x56, 0x34, 0x12}, qRgb(0x56, 0x34, 0x12)},
        // A system colour code: the division truncates toward zero.
        {static_cast<std::int32_t>(0x80000005), {-251, -255, -32767}, qRgb(0, 0, 0)},
        {-1, {-1, 0, 0}, qRgb(0, 0, 0)},
        // Above 24 bits the blue part runs past 255 and is held there.
        {16777216 + 255, {255, 0, 256}, qRgb(255, 0, 255)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(color_value::split(r.value), r.split);
        EXPECT_EQ(color_value::to_rgb(r.value), r.shown);
        EXPECT_EQ(color_value::to_color(r.value), QColor::fromRgb(r.shown));
        const std::int32_t back = color_value::from_rgb(r.shown);
        EXPECT_EQ(color_value::to_rgb(back), r.shown);
    }
    // Built by the RGB rule, a component above 255 counting as 255.
    EXPECT_EQ(color_value::build(0, 0, 0), 0);
    EXPECT_EQ(color_value::build(255, 0, 0), 255);
    EXPECT_EQ(color_value::build(0, 255, 0), 65280);
    EXPECT_EQ(color_value::build(0, 0, 255), 16711680);
    EXPECT_EQ(color_value::build(300, 256, 1000), 16777215);
    EXPECT_EQ(color_value::from_color(QColor(1, 2, 3)), 1 + 2 * 256 + 3 * 65536);
}

TEST_F(ColorMathsTest, RoundingSendsTiesToTheEvenNeighbour)
{
    EXPECT_EQ(round_even(2.5), 2);
    EXPECT_EQ(round_even(3.5), 4);
    EXPECT_EQ(round_even(-2.5), -2);
    EXPECT_EQ(round_even(7.5), 8);
    EXPECT_EQ(round_even(108.5), 108);
}

// The designed bars: 101 pixels wide at x = 12, thumbs 9 wide.
constexpr double k_left = 12;
constexpr double k_width = 101;
constexpr double k_thumb = 9;

TEST_F(ColorMathsTest, ThumbPlacesAndValues)
{
    // Placed from a colour.
    EXPECT_DOUBLE_EQ(color_bars::thumb_left(0, k_left, k_width, k_thumb), 7.5);
    EXPECT_DOUBLE_EQ(color_bars::thumb_left(255, k_left, k_width, k_thumb), k_left + k_width - k_thumb / 2);
    struct Row {
        double left;
        int value;
    } rows[] = {
        {7.5, 0},     {8, 0},  // the left end of the drag: left less the rounded half thumb is 0
        {9, 4},                // 1.5 / 101 x 256 = 3.8
        {58, 128},             // 50.5 / 101 x 256 = 128
        {108, 255},            // the right end of the drag: 254.7
        {108.5, 255},          // 255 placed from a colour gives 256, held at 255
        {200, 255},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.left);
        EXPECT_EQ(color_bars::value_at(r.left, k_left, k_width, k_thumb), r.value);
    }
    // The ends placed from a colour read back as themselves; between them
    // the thumb reads on a scale of 256 (128 placed reads 129).
    for (int v : {0, 255})
        EXPECT_EQ(color_bars::value_at(color_bars::thumb_left(v, k_left, k_width, k_thumb), k_left, k_width, k_thumb),
                  v);
    EXPECT_EQ(color_bars::value_at(color_bars::thumb_left(128, k_left, k_width, k_thumb), k_left, k_width, k_thumb),
              129);
}

TEST_F(ColorMathsTest, ThumbDragIsHeldToTheWholePixelsEightTo108)
{
    struct Row {
        double left, x;
        int down_x;
        int expected;
    } rows[] = {
        {58, 4, 4, 58},     // no travel
        {58, 14, 4, 68},    // ten to the right
        {58, 4.5, 4, 58},   // 58.5 goes to the even 58
        {58, 5.5, 4, 60},   // 59.5 goes to 60
        {58, -500, 4, 8},   // far left: round(7.5)
        {58, 500, 4, 108},  // far right: round(108.5)
        {7.5, 4, 4, 8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        EXPECT_EQ(color_bars::dragged_left(r.left, r.x, r.down_x, k_left, k_width, k_thumb), r.expected);
    }
}

TEST_F(ColorMathsTest, RampColumnsStartOneStepFromAAndReachBAtColumnWLessOne)
{
    using color_value::build;
    struct Row {
        const char* name;
        std::int32_t a, b;
        double width;
        QList<std::pair<int, QRgb>> probes;  // column, colour
    } rows[] = {
        {"a bar, black to red",
         build(0, 0, 0),
         build(255, 0, 0),
         97,
         {{0, qRgb(3, 0, 0)}, {48, qRgb(129, 0, 0)}, {96, qRgb(255, 0, 0)}, {97, qRgb(255, 0, 0)}}},
        {"the gradient box, black to white",
         0,
         16777215,
         62,
         {{0, qRgb(4, 4, 4)}, {61, qRgb(255, 255, 255)}, {62, qRgb(255, 255, 255)}}},
        {"one step past b when nothing holds it",
         build(100, 100, 100),
         build(200, 200, 200),
         62,
         {{0, qRgb(102, 102, 102)}, {61, qRgb(200, 200, 200)}, {62, qRgb(202, 202, 202)}}},
        {"downward, components apart",
         build(10, 200, 30),
         build(250, 20, 130),
         97,
         {{96, qRgb(250, 20, 130)}, {97, qRgb(252, 18, 131)}}},
        {"equal components do not move",
         build(40, 50, 60),
         build(40, 50, 60),
         62,
         {{0, qRgb(40, 50, 60)}, {62, qRgb(40, 50, 60)}}},
        // Steps of a half: 0.5, 1.5 and 2.5 go to the even neighbour.
        {"halves to even",
         build(0, 0, 0),
         build(31, 0, 0),
         62,
         {{0, qRgb(0, 0, 0)}, {1, qRgb(1, 0, 0)}, {2, qRgb(2, 0, 0)}, {4, qRgb(2, 0, 0)}, {61, qRgb(31, 0, 0)}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QList<QRgb> columns = color_ramp_columns(r.a, r.b, r.width);
        ASSERT_EQ(columns.size(), static_cast<int>(r.width) + 1);
        for (const auto& [column, colour] : r.probes) {
            SCOPED_TRACE(column);
            EXPECT_EQ(QColor(columns[column]), QColor(colour));
        }
    }
}

TEST_F(ColorMathsTest, SwatchGridRowsOfTenAndItsScrollRange)
{
    struct Row {
        int count;
        int height;
        swatch_grid::Scroll scroll;
    } rows[] = {
        {65, 111, {true, 18, 9, 111}},
        // Ends with a row break after the last swatch.
        {70, 123, {true, 30, 10, 123}},
        {1, 39, {}},
        {30, 75, {}},
        {50, 99, {true, 6, 8, 99}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        const swatch_grid::Layout grid = swatch_grid::lay_out(r.count, 13, 13, 121);
        ASSERT_EQ(grid.places.size(), r.count);
        EXPECT_EQ(grid.height, r.height);
        EXPECT_EQ(swatch_grid::scroll_range(grid.height, 93, 13), r.scroll);
    }
    const swatch_grid::Layout grid = swatch_grid::lay_out(65, 13, 13, 121);
    EXPECT_EQ(grid.places[0], QPoint(0, 0));
    EXPECT_EQ(grid.places[1], QPoint(12, 0));
    EXPECT_EQ(grid.places[9], QPoint(108, 0));
    EXPECT_EQ(grid.places[10], QPoint(0, 12));
    EXPECT_EQ(grid.places[64], QPoint(48, 72));
    EXPECT_TRUE(swatch_grid::lay_out(0, 13, 13, 121).places.isEmpty());
}

TEST_F(ColorMathsTest, HueBarRunsFromRedThroughBlueAndGreenBackTowardsRed)
{
    const QImage bar = color_picker::hue_bar(13, 255);
    ASSERT_EQ(bar.size(), QSize(13, 255));
    struct Row {
        int row;
        QRgb colour;
    } rows[] = {
        {0, qRgb(255, 0, 0)},     {1, qRgb(255, 0, 6)},   {41, qRgb(255, 0, 246)},
        {42, qRgb(255, 0, 255)},  // the second segment starts at round(42.5)
        {44, qRgb(243, 0, 255)},  {85, qRgb(0, 0, 255)},  {127, qRgb(0, 252, 255)},
        {128, qRgb(0, 255, 249)}, {170, qRgb(0, 255, 0)}, {212, qRgb(255, 255, 0)},
        {254, qRgb(255, 3, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(QColor(bar.pixel(1, r.row)), QColor(r.colour));
        EXPECT_EQ(bar.pixel(12, r.row), bar.pixel(0, r.row));
    }
}

TEST_F(ColorMathsTest, ShadeSquareWhiteTopLeftHueTopRightBlackBottomRow)
{
    for (QRgb hue : {qRgb(255, 0, 0), qRgb(0, 128, 255), qRgb(12, 200, 90)}) {
        SCOPED_TRACE(QColor(hue).name().toStdString());
        const QImage square = color_picker::shade_square(hue, 255, 255);
        ASSERT_EQ(square.size(), QSize(255, 255));
        EXPECT_EQ(QColor(square.pixel(0, 0)), QColor(Qt::white));
        EXPECT_EQ(QColor(square.pixel(254, 0)), QColor(hue));
        for (int x = 0; x < 255; x += 17)
            EXPECT_EQ(QColor(square.pixel(x, 254)), QColor(Qt::black)) << x;
        // Column 0 is a grey at every row: at the rings' designed row 118
        // it is 255 less 118 steps of 255 / 254.
        EXPECT_EQ(QColor(square.pixel(0, 118)), QColor(137, 137, 137));
    }
    // The square's middle: half way to the hue, half way down (127.5 and
    // 63.75 by the sums, the last bit left to the repeated subtraction).
    const QRgb middle = color_picker::shade_square(qRgb(255, 0, 0), 255, 255).pixel(127, 127);
    EXPECT_NEAR(qRed(middle), 127.5, 0.5);
    EXPECT_EQ(qGreen(middle), 64);
    EXPECT_EQ(qBlue(middle), 64);
}

TEST_F(ColorMathsTest, ValueSelectorValueAndDrag)
{
    // The designed track: left 4, 125 wide; the block 9 wide: 116 pixels
    // of travel.
    const tool_setting size{1, 100, 10};
    struct Row {
        double left;
        double value;
    } rows[] = {{4, 1}, {120, 100}, {62, 50.5}, {5, 1 + 99.0 / 116}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.left);
        EXPECT_DOUBLE_EQ(value_selector::value_at(r.left, 4, 125, 9, size), r.value);
    }
    EXPECT_DOUBLE_EQ(value_selector::value_at(120, 4, 125, 9, tool_setting{0, 100, 50}), 100);
    EXPECT_EQ(value_selector::dragged_left(62, -1000, 4, 4, 125, 9), 4);
    EXPECT_EQ(value_selector::dragged_left(62, 1000, 4, 4, 125, 9), 120);
    EXPECT_EQ(value_selector::dragged_left(62, 14, 4, 4, 125, 9), 72);
    EXPECT_EQ(value_selector::dragged_left(62, 4.5, 4, 4, 125, 9), 62);  // 62.5 to even
    // The label rounds half to even; the table keeps the fraction.
    EXPECT_EQ(value_caption(50.5, value_unit(setting_id::pen_width)), QStringLiteral("50 pixel "));
    EXPECT_EQ(value_caption(51.5, value_unit(setting_id::pen_width)), QStringLiteral("52 pixel "));
}

}  // namespace
