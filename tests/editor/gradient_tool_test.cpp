// The gradient tool through the painting engine: the guide and the angle
// read-out while dragging, the bands at the release, at any zoom and on a
// floating selection.

#include "editor/tool_state.h"
#include "support/program_state.h"
#include "support/temp_root.h"
#include "test_colors.h"
#include "tool_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class GradientTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        reset_tool_setting_values();
        current_tool = tool_id::gradient;
        ctx.fore = color_value::black;
        ctx.back = color_value::white;
        doc.picture = plain(40, 10, k_blue);
    }
    void TearDown() override { reset_program_state(); }

    ImageDoc doc;
    ToolContext ctx;
    Stroke stroke{doc, ctx};
};

TEST_F(GradientTool, ReadoutFollowsTheDragAndRestsAtTheRelease)
{
    // The drag's direction, the read-out while dragging.
    const struct {
        QPoint to;
        const char* readout;
    } cases[] = {
        {{30, 5}, "0 \u00B0 "},  {{30, 0}, "27 \u00B0 "},   {{30, 10}, "333 \u00B0 "}, {{20, -20}, "90 \u00B0 "},
        {{5, 5}, "180 \u00B0 "}, {{20, 30}, "270 \u00B0 "}, {{20, 5}, "90 \u00B0 "},
    };
    for (const auto& c : cases) {
        ctx = ToolContext{};
        ctx.fore = color_value::black;
        ctx.back = color_value::white;
        stroke.press({20, 5});
        stroke.drag(c.to.x(), c.to.y());
        EXPECT_EQ(ctx.readout.toStdString(), std::string(c.readout)) << c.to.x() << ", " << c.to.y();
        EXPECT_FALSE(ctx.readout_centred);
        ASSERT_TRUE(doc.follow_line.has_value());
        EXPECT_EQ(doc.follow_line->p2(), QPointF(c.to));
        stroke.release(c.to.x(), c.to.y());
        EXPECT_EQ(ctx.readout, "N/A");
        EXPECT_TRUE(ctx.readout_centred);
        EXPECT_FALSE(doc.follow_line.has_value());
    }
}

TEST_F(GradientTool, DragNothingPaintedUntilTheRelease)
{
    const QImage before = doc.picture;
    stroke.press({5, 5});
    stroke.drag(35, 5);
    EXPECT_EQ(doc.picture, before);
}

TEST_F(GradientTool, RampAtEachZoomMatchesTheReviewedPicture)
{
    // Black to white from the press at (5, 5) to the last drag step at
    // (35, 5); the release point itself does not count.
    const QImage golden(test_data("editor/gradient_ramp.png"));
    ASSERT_FALSE(golden.isNull());
    for (const double zoom : {100.0, 200.0, 300.0}) {
        doc.picture = plain(40, 10, k_blue);
        stroke.zoom = zoom;
        stroke.press({5, 5});
        stroke.drag(35, 5);
        stroke.release(38, 2);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_LE(channel_distance(doc.picture.pixel(x, y), golden.pixel(x, y)), 1)
                    << "zoom " << zoom << " at " << x << ", " << y;
    }
}

TEST_F(GradientTool, StepGreysForLengthTen)
{
    // Each column's grey after a ramp from x 10 to x 20: the last band
    // covering it (3 wide) decides.
    doc.picture = plain(30, 4, k_blue);
    stroke.press({10, 2});
    stroke.drag(20, 2);
    stroke.release(20, 2);
    const struct {
        int x;
        int grey;
    } columns[] = {{9, 0},    {10, 26},  {11, 51},  {12, 76},  {13, 102}, {14, 128},
                   {15, 153}, {16, 178}, {17, 204}, {18, 230}, {19, 255}, {21, 255}};
    for (const auto& c : columns)
        EXPECT_EQ(doc.picture.pixel(c.x, 1), qRgb(c.grey, c.grey, c.grey)) << c.x;
    EXPECT_EQ(doc.picture.pixel(8, 1), k_blue);
    EXPECT_EQ(doc.picture.pixel(22, 1), k_blue);
}

TEST_F(GradientTool, ClickPaintsAForegroundStripe)
{
    ctx.fore = color_value::build(200, 0, 0);
    stroke.press({20, 5});
    stroke.release(20, 5);
    // A horizontal stripe 3 high through row 5 across the whole picture.
    for (int x = 0; x < 40; x += 13) {
        QStringList rows;
        for (int y = 0; y < 10; ++y)
            if (doc.picture.pixel(x, y) == qRgb(200, 0, 0))
                rows << QString::number(y);
        EXPECT_EQ(rows.join(' ').toStdString(), "4 5 6") << x;
    }
}

TEST_F(GradientTool, OnASelectionTheRampLandsOnlyThere)
{
    stroke.press({5, 5});
    stroke.drag(35, 5);
    stroke.release(35, 5);
    const QImage whole = doc.picture;

    ImageDoc other;
    other.picture = plain(40, 10, k_blue);
    float_selection(other, QRect(10, 2, 12, 6), k_blue);
    Stroke on_selection{other, ctx};
    on_selection.press({5, 5});
    on_selection.drag(35, 5);
    on_selection.release(35, 5);
    EXPECT_EQ(other.selected, whole.copy(10, 2, 12, 6));
    EXPECT_EQ(other.picture, with_selection_laid(plain(40, 10, k_blue), other));
}

}  // namespace
