// The colour pane's state: the bars from a colour and from the thumbs, the
// blend boxes, the restore button, the gradient box and the swatch click.

#include "editor/color_maths.h"
#include "editor/color_pane.h"
#include "editor/editor_provider.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using color_value::build;

// The tests share the one pane that color_pane() returns, so it is reset before and after each of
// them. A test that writes sel_color directly must then call set_color_bars or blend_click, since
// the labels, thumbs and bars do not follow a plain assignment.
class ColorPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        // As at start-up: the bars from the designed black foreground.
        pane().set_color_bars();
    }
    void TearDown() override { reset_program_state(); }

    static ColorPane& pane() { return color_pane(); }
    static QStringList labels() { return {pane().lbl_color[0], pane().lbl_color[1], pane().lbl_color[2]}; }
    // A thumb dragged by dx pixels.
    static void drag(int index, double dx)
    {
        pane().thumb_down(4);
        pane().thumb_move(index, 4 + dx);
        pane().thumb_up();
    }
};

TEST_F(ColorPaneTest, StartsBlackOnWhiteWithTheThumbsAtTheLeftEnds)
{
    EXPECT_EQ(foreground(), 0);
    EXPECT_EQ(background(), 16777215);
    EXPECT_EQ(foreground_color(), QColor(Qt::black));
    EXPECT_EQ(background_color(), QColor(Qt::white));
    EXPECT_EQ(labels(), QStringList({"0", "0", "0"}));
    for (double left : pane().thumb_left)
        EXPECT_DOUBLE_EQ(left, 7.5);
    EXPECT_EQ(pane().blend[0], 0);
    // The background's blend box keeps its window colour until chosen.
    EXPECT_FALSE(pane().blend[1].has_value());
    // A ramp holds one column more than its width, 98 for 97, and reaches its end colour at column
    // width - 1; hence the probes at 96 here and at 61 for the gradient's 62.
    ASSERT_EQ(pane().bar_columns[0].size(), 98);
    EXPECT_EQ(pane().bar_columns[0][96], qRgb(255, 0, 0));
    EXPECT_EQ(pane().gradient_columns.size(), 63);
    EXPECT_EQ(pane().gradient_columns[61], qRgb(255, 255, 255));
}

TEST_F(ColorPaneTest, ThumbEndsGiveZeroAnd255AndEveryBarIsReadAgain)
{
    // Blue's last row: the thumb goes from 7.5 to 18, its middle is 18 + 4.5 - 12 = 10.5 pixels
    // along the bar, and 10.5 / 101 x 256 = 26.6 gives 27. The long drags are held at 108 and 8,
    // which read 255 and 0.
    struct Row {
        const char* name;
        std::int32_t start;
        int thumb;
        double dx;
        QStringList labels;
    } rows[] = {
        {"red to its right end", 0, 0, 1000, {"255", "0", "0"}},
        {"red back to its left end", build(255, 0, 0), 0, -1000, {"0", "0", "0"}},
        // The other two thumbs, placed at 255 from the colour, read 255.
        {"white, red to the left end", 16777215, 0, -1000, {"0", "255", "255"}},
        {"blue ten pixels on", 0, 2, 10.5, {"0", "0", "27"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset_program_state();
        pane().sel_color[0] = r.start;
        pane().set_color_bars();
        drag(r.thumb, r.dx);
        EXPECT_EQ(labels(), r.labels);
        const std::int32_t expected = build(r.labels[0].toInt(), r.labels[1].toInt(), r.labels[2].toInt());
        EXPECT_EQ(foreground(), expected);
        EXPECT_EQ(pane().blend[0], expected);
        // The gradient box follows on the release.
        EXPECT_EQ(pane().gradient_columns, color_ramp_columns(expected, background(), 62));
    }
}

TEST_F(ColorPaneTest, A255ComponentPlacedFromAColourReadsBack255)
{
    pane().sel_color[0] = build(255, 128, 0);
    pane().set_color_bars();
    EXPECT_DOUBLE_EQ(pane().thumb_left[0], 12 + 101 - 4.5);
    EXPECT_EQ(labels(), QStringList({"255", "128", "0"}));
    // Held without moving: read from the thumbs, not 256.
    pane().thumb_down(4);
    // Even without travel the dragged thumb goes to a whole pixel. Green's 58.2 becomes 58 and
    // reads 128; left at 58.2 it would read 129. Red's 108.5 gives 256, held at 255.
    pane().thumb_move(1, 4);
    EXPECT_EQ(pane().lbl_color[0], "255");
    EXPECT_EQ(foreground(), build(255, 128, 0));
}

TEST_F(ColorPaneTest, AMoveWithoutAPressDoesNothing)
{
    pane().thumb_move(0, 500);
    EXPECT_EQ(labels(), QStringList({"0", "0", "0"}));
    EXPECT_DOUBLE_EQ(pane().thumb_left[0], 7.5);
}

TEST_F(ColorPaneTest, TheBackgroundBlendBoxShowsAndEditsTheBackgroundOnly)
{
    pane().sel_color[1] = build(10, 20, 30);
    pane().blend_click(1);
    EXPECT_EQ(labels(), QStringList({"10", "20", "30"}));
    EXPECT_EQ(pane().blend[1], build(10, 20, 30));
    // Green and blue are read back from thumbs that did not move. On the scale of 256 their 20 and
    // 30 come out as 20.08 and 30.1, which round to the same values.
    drag(0, 1000);
    EXPECT_EQ(background(), build(255, 20, 30));
    EXPECT_EQ(foreground(), 0);
    EXPECT_EQ(pane().blend[0], 0);
}

TEST_F(ColorPaneTest, RestoreAlwaysLeavesTheForegroundSelected)
{
    // Both colours differ from the defaults and the background is selected, so each check below
    // fails unless restore resets that part.
    pane().sel_color = {build(1, 2, 3), build(4, 5, 6)};
    pane().blend_click(1);
    pane().restore();
    EXPECT_EQ(pane().selected_color_box, 0);
    EXPECT_EQ(foreground(), 0);
    EXPECT_EQ(background(), 16777215);
    EXPECT_EQ(pane().blend[0], 0);
    // Unlike at the start, the background's box now holds a colour.
    EXPECT_EQ(pane().blend[1], 16777215);
    EXPECT_EQ(labels(), QStringList({"0", "0", "0"}));
    EXPECT_EQ(pane().gradient_columns, color_ramp_columns(0, 16777215, 62));
}

TEST_F(ColorPaneTest, GradientPressSetsABoxAndLeavesTheBarsAsTheyWere)
{
    struct Row {
        bool left;
        std::int32_t fg, bg;
    } rows[] = {{true, build(9, 9, 9), 16777215}, {false, 0, build(9, 9, 9)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.left);
        reset_program_state();
        pane().set_color_bars();
        // A copy taken before the press, to compare with afterwards.
        const auto bars = pane().bar_columns;
        pane().gradient_press(r.left, build(9, 9, 9));
        EXPECT_EQ(foreground(), r.fg);
        EXPECT_EQ(background(), r.bg);
        EXPECT_EQ(labels(), QStringList({"0", "0", "0"}));
        EXPECT_EQ(pane().bar_columns, bars);
        // The foreground's blend box stays black even in the row where the foreground itself has
        // become 9, 9, 9.
        EXPECT_EQ(pane().blend[0], 0);
        EXPECT_FALSE(pane().blend[1].has_value());
        EXPECT_EQ(pane().gradient_columns, color_ramp_columns(r.fg, r.bg, 62));
    }
}

TEST_F(ColorPaneTest, SwatchClickSetsTheColourTheBarsEdit)
{
    pane().swatches = {{255, "Red"}, {65280, "Lime"}};
    pane().swatch_click(0);
    EXPECT_EQ(foreground(), 255);
    pane().blend_click(1);
    // The click goes to whichever box blend_click selected last, so the foreground keeps the 255
    // from the first swatch.
    pane().swatch_click(1);
    EXPECT_EQ(foreground(), 255);
    EXPECT_EQ(background(), 65280);
    EXPECT_EQ(pane().blend[1], 65280);
    EXPECT_EQ(labels(), QStringList({"0", "255", "0"}));
    EXPECT_EQ(pane().gradient_columns, color_ramp_columns(255, 65280, 62));
    // Past the list: nothing.
    pane().swatch_click(2);
    EXPECT_EQ(background(), 65280);
}

TEST_F(ColorPaneTest, ANegativeColourReadsAsBlackInTheBars)
{
    pane().sel_color[0] = static_cast<std::int32_t>(0x80000005);
    EXPECT_EQ(foreground_color(), QColor(Qt::black));
    pane().set_color_bars();
    EXPECT_EQ(labels(), QStringList({"0", "0", "0"}));
    // Filling the bars leaves foreground() at plain 0 instead of the negative code.
    EXPECT_EQ(foreground(), 0);
}

TEST_F(ColorPaneTest, SwatchesLoadThroughTheEditorProvider)
{
    TempRoot root;
    // The second line has no name and ends the list, so Blue after it is not loaded.
    root.write("Jacketeer/swatches/Default.swt", "255 Red\r\n65280\r\n16711680 Blue\r\n");
    editor_provider().load_swatches("Default.swt");
    EXPECT_EQ(pane().swatches, (QList<Swatch>{{255, "Red"}}));
    root.write("Jacketeer/swatches/Other.swt", "255 Red\r\n\r\n16711680 Blue\r\n");
    EXPECT_TRUE(pane().load_swatches("Other.swt"));
    // An empty line, by contrast, is passed over and Blue is read. Two entries, not three, also
    // show that a load replaces the earlier list.
    EXPECT_EQ(pane().swatches.size(), 2);
    EXPECT_FALSE(pane().load_swatches("Missing.swt"));
}

}  // namespace
