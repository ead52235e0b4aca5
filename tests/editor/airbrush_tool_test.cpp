// The airbrush and the soft brush through the painting engine: stamps at
// the press and each drag step, none at the release; the worked values,
// stamps adding up, a floating selection, the inert sizes.

#include "editor/tool_state.h"
#include "support/program_state.h"
#include "test_colors.h"
#include "tool_context.h"

#include <gtest/gtest.h>

namespace {

class AirbrushTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        reset_tool_setting_values();
        current_tool = tool_id::airbrush;
        ctx.fore = color_value::build(255, 0, 0);
        doc.picture = plain(41, 41, k_black);
    }
    void TearDown() override { reset_program_state(); }

    ImageDoc doc;
    ToolContext ctx;
    Stroke stroke{doc, ctx};
};

// Red along the row through the centre, at distances 0, 2, 3, 4, 5, 6, 7, 8,
// 9, 10 and 11 to the right.
std::vector<int> reds_right_of(const QImage& image, QPoint centre)
{
    std::vector<int> reds;
    for (const int d : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        reds.push_back(qRed(image.pixel(centre.x() + d, centre.y())));
    return reds;
}

TEST_F(AirbrushTool, WorkedValuesOfASizeTenStamp)
{
    // Rings of radius 2, 4, 6, 8 and 10 on black.
    const struct {
        double pressure;
        std::vector<int> reds;
    } cases[] = {
        {50, {34, 34, 26, 26, 17, 17, 8, 8, 0, 0, 0}},
        {100, {204, 204, 153, 153, 102, 102, 51, 51, 0, 0, 0}},
        {0, {19, 19, 14, 14, 9, 9, 5, 5, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        doc.picture = plain(41, 41, k_black);
        tool_settings[setting_id::airbrush_pressure].value = c.pressure;
        stroke.press({20, 20});
        stroke.release(20, 20);
        EXPECT_EQ(reds_right_of(doc.picture, {20, 20}), c.reds) << "pressure " << c.pressure;
        EXPECT_EQ(qGreen(doc.picture.pixel(20, 20)), 0);
        EXPECT_EQ(qBlue(doc.picture.pixel(20, 20)), 0);
    }
}

TEST_F(AirbrushTool, SecondStampAddsUpReleaseAddsNothing)
{
    stroke.press({20, 20});
    EXPECT_EQ(qRed(doc.picture.pixel(20, 20)), 34);
    const int repaints = ctx.repaints;
    stroke.release(20, 20);
    EXPECT_EQ(qRed(doc.picture.pixel(20, 20)), 34);
    // The release still redraws.
    EXPECT_GT(ctx.repaints, repaints);
    stroke.press({20, 20});
    EXPECT_EQ(qRed(doc.picture.pixel(20, 20)), 63);
    stroke.drag(20, 20);
    EXPECT_GT(qRed(doc.picture.pixel(20, 20)), 63);
}

TEST_F(AirbrushTool, SizesOneAndTwoAreInert)
{
    for (const double size : {1.0, 2.0, 2.4}) {
        doc.picture = plain(41, 41, k_black);
        tool_settings[setting_id::airbrush_size].value = size;
        stroke.press({20, 20});
        stroke.drag(21, 20);
        stroke.release(21, 20);
        EXPECT_EQ(doc.picture, plain(41, 41, k_black)) << size;
    }
}

TEST_F(AirbrushTool, PressureFiftyFiveRoundsTheWeights)
{
    // w1 = 28, ring 1 w2 = 24: 255 - 24 x 255 / 28 = 36.4, so 36.
    tool_settings[setting_id::airbrush_pressure].value = 55;
    stroke.press({20, 20});
    EXPECT_EQ(qRed(doc.picture.pixel(20, 20)), 36);
}

TEST_F(AirbrushTool, OnASelectionTheStampIsCentredRelativeToIt)
{
    doc.picture = plain(80, 60, k_black);
    float_selection(doc, QRect(40, 30, 20, 10), k_black);
    stroke.press({50, 35});
    EXPECT_EQ(qRed(doc.selected.pixel(10, 5)), 34);
    EXPECT_EQ(qRed(doc.selected.pixel(12, 5)), 34);
    // The part off the selection changes nothing on the picture; the
    // selection is laid onto it.
    EXPECT_EQ(doc.picture, with_selection_laid(plain(80, 60, k_black), doc));
    EXPECT_EQ(qRed(doc.picture.pixel(50, 35)), 34);
}

TEST_F(AirbrushTool, ColourEqualToThePixelChangesNothing)
{
    ctx.fore = color_value::black;
    stroke.press({20, 20});
    EXPECT_EQ(doc.picture, plain(41, 41, k_black));
}

TEST_F(AirbrushTool, SoftBrushLightensWithItsStartValues)
{
    current_tool = tool_id::brush;
    stroke.press({20, 20});
    std::vector<int> greys;
    for (const int d : {0, 3, 5, 7, 9})
        greys.push_back(qGreen(doc.picture.pixel(20 + d, 20)));
    EXPECT_EQ(greys, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(doc.picture.pixel(20, 20), qRgb(4, 4, 4));
    // On white it changes nothing.
    doc.picture = plain(41, 41, qRgb(255, 255, 255));
    stroke.press({20, 20});
    EXPECT_EQ(doc.picture, plain(41, 41, qRgb(255, 255, 255)));
}

}  // namespace
