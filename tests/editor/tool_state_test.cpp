// The drawing tool state: the settings' defaults, their whole values, and
// the placing rules of the option bars' popups and the hover test.

#include "editor/active_image_ops.h"
#include "editor/option_bar_rules.h"
#include "editor/tool_state.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

class ToolStateTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(ToolStateTest, SettingDefaultsTable)
{
    struct Row {
        int entry;
        std::int16_t min, max;
        double value;
        const char* unit;
    } rows[] = {
        {0, 0, 100, 50, " % "},    {1, 0, 100, 50, ""},        {2, 1, 100, 10, " pixel "},
        {3, 1, 100, 10, ""},       {4, 1, 100, 1, " pixel "},  {5, 1, 100, 1, " pixel "},
        {6, 1, 100, 1, " pixel "}, {7, 1, 100, 10, " pixel "}, {8, 1, 100, 10, " pixel "},
    };
    // The spare entries hold what they held: the reset touches 0 to 8 only.
    tool_settings[9] = {3, 4, 5.0};
    reset_tool_setting_values();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        const tool_setting& s = tool_settings[static_cast<std::size_t>(r.entry)];
        EXPECT_EQ(s.min, r.min);
        EXPECT_EQ(s.max, r.max);
        EXPECT_EQ(s.value, r.value);
        EXPECT_EQ(value_unit(r.entry), QString::fromLatin1(r.unit));
    }
    EXPECT_EQ(tool_settings[9].value, 5.0);
    EXPECT_EQ(tool_settings[10].max, 0);
}

TEST_F(ToolStateTest, ResetLeavesNothingBehind)
{
    current_tool = 12;
    shape_style = 2;
    pen_type = 1;
    tool_settings[4].value = 33;
    tool_pressed[12] = style_pressed[2] = pen_pressed[1] = true;
    active_image_ops().drop_text = [] {};
    reset_tool_state();
    EXPECT_EQ(current_tool, 0);
    EXPECT_EQ(shape_style, 0);
    EXPECT_EQ(pen_type, 0);
    EXPECT_EQ(tool_settings[4].value, 0.0);
    EXPECT_FALSE(tool_pressed[12] || style_pressed[2] || pen_pressed[1]);
    EXPECT_FALSE(active_image_ops().drop_text);
}

TEST_F(ToolStateTest, WholeValuesAndCaptionsRoundHalvesToEven)
{
    struct Row {
        double value;
        int whole;
        QString caption;
    } rows[] = {
        {0.5, 0, "0 pixel "},    {1.5, 2, "2 pixel "},     {2.5, 2, "2 pixel "},     {49.5, 50, "50 pixel "},
        {50.5, 50, "50 pixel "}, {10.49, 10, "10 pixel "}, {10.51, 11, "11 pixel "}, {100, 100, "100 pixel "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(setting_whole_value(r.value), r.whole);
        EXPECT_EQ(value_caption(r.value, QStringLiteral(" pixel ")), r.caption);
    }
    EXPECT_EQ(value_caption(50, QStringLiteral(" % ")), QStringLiteral("50 % "));
}

TEST_F(ToolStateTest, PointerOnTheRightOrBottomEdgeCountsAsOver)
{
    const QRect button(100, 200, 28, 28);  // pixels 100..127, 200..227
    struct Row {
        QPoint pointer;
        bool over;
    } rows[] = {
        {{100, 200}, true},  {{127, 227}, true},  {{128, 214}, true}, {{114, 228}, true},  {{128, 228}, true},
        {{129, 214}, false}, {{114, 229}, false}, {{99, 214}, false}, {{114, 199}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pointer.x() << ", " << r.pointer.y());
        EXPECT_EQ(pointer_over(button, r.pointer), r.over);
    }
}

TEST_F(ToolStateTest, PopupPlacesClampToTheLeftBarLessSixtyTwips)
{
    // A drop-down at 200 px, 14 wide: the selector's right edge at 230 px
    // (3450 twips); a selector 2250 twips wide starts at 1200.
    struct Row {
        const char* name;
        double left_bar_width;
        double selector_left;
        double font_left;
    } rows[] = {
        {"narrow tool bar", 990, 1200, 2100},
        {"tool bar wider than the place", 3000, 2940, 2940},
        {"tool bar exactly at the place", 1260, 1200, 2100},
        {"tool bar one twip past the place", 1261, 1201, 2100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(value_selector_left(200, 14, 2250, r.left_bar_width), r.selector_left);
        // A font button at 300 px, 14 wide, on a bar at 5 px: the popup's
        // right edge one pixel right of the button's, 320 px (4800 twips).
        EXPECT_EQ(font_popup_left(300, 14, 5, 2700, r.left_bar_width), r.font_left);
    }
}

TEST_F(ToolStateTest, SliderBlockStandsForTheValue)
{
    // A bar from 8, 134 wide, a block 9 wide: the block's left runs 8..133.
    struct Row {
        tool_setting setting;
        double left;
    } rows[] = {
        {{1, 100, 1}, 8},     {{1, 100, 100}, 133}, {{0, 100, 0}, 8},
        {{0, 100, 100}, 133}, {{0, 100, 50}, 70.5}, {{1, 100, 50.5}, 70.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.setting.value);
        EXPECT_DOUBLE_EQ(selector_block_left(8, 134, 9, r.setting), r.left);
    }
}

}  // namespace
