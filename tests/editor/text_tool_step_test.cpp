// The text tool's step through the painting engine: the typing box placed
// at the pointer at the zoom, the picture's font and colour prepared,
// nothing drawn, a floating selection settled.

#include "editor/tool_state.h"
#include "support/program_state.h"
#include "test_colors.h"
#include "tool_context.h"

#include <gtest/gtest.h>

namespace {

class TextToolStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        reset_tool_setting_values();
        current_tool = tool_id::text;
        doc.picture = plain(60, 60, k_white);
    }
    void TearDown() override { reset_program_state(); }

    ImageDoc doc;
    ToolContext ctx;
};

TEST_F(TextToolStep, BoxAtTheZoomedPointFontZoomedPictureFontNot)
{
    const struct {
        double zoom;
        double size;
        QPoint at;
        QPointF box;
        double box_points;
    } cases[] = {
        {200, 12, {10, 20}, {20, 40}, 24},
        {50, 12, {10, 20}, {5, 10}, 6},
        {100, 10, {3, 4}, {3, 4}, 10},
        {150, 9, {7, 1}, {10.5, 1.5}, 13.5},
    };
    for (const auto& c : cases) {
        ctx = ToolContext{};
        ctx.fore = color_value::build(0, 128, 0);
        ctx.back = color_value::build(250, 240, 230);
        tool_settings[setting_id::text_size].value = c.size;
        Stroke s{doc, ctx, c.zoom};
        s.press(c.at);
        ASSERT_TRUE(ctx.text_box.has_value()) << c.zoom;
        EXPECT_EQ(ctx.text_box->at, c.box) << c.zoom;
        EXPECT_DOUBLE_EQ(ctx.text_box->font.pointSizeF(), c.box_points) << c.zoom;
        EXPECT_EQ(ctx.text_box->font.family(), "DejaVu Sans");
        EXPECT_EQ(ctx.text_box->text_color, ctx.fore);
        EXPECT_EQ(ctx.text_box->back_color, ctx.back);
        EXPECT_DOUBLE_EQ(doc.font.pointSizeF(), c.size) << c.zoom;
        EXPECT_EQ(doc.font.family(), "DejaVu Sans");
        EXPECT_EQ(doc.draw_color, QColor(0, 128, 0));
        EXPECT_TRUE(doc.text_shown);
        EXPECT_EQ(doc.picture, plain(60, 60, k_white));
        EXPECT_TRUE(ctx.undo_on);
    }
}

TEST_F(TextToolStep, PressDragAndReleaseEachPlaceTheBox)
{
    Stroke s{doc, ctx, 100};
    s.press({5, 5});
    s.drag(9, 7);
    EXPECT_EQ(ctx.text_box->at, QPointF(9, 7));
    s.release(12, 8);
    EXPECT_EQ(ctx.text_box->at, QPointF(12, 8));
    EXPECT_EQ(doc.picture, plain(60, 60, k_white));
}

TEST_F(TextToolStep, FloatingSelectionStaysWhereItLies)
{
    float_selection(doc, QRect(10, 10, 5, 5), qRgb(0, 0, 255));
    Stroke s{doc, ctx, 100};
    s.press({40, 40});
    EXPECT_FALSE(doc.select_area_shown);
    EXPECT_EQ(doc.picture.pixel(12, 12), qRgb(0, 0, 255));
    EXPECT_EQ(doc.picture.pixel(9, 9), k_white);
    // The undo copy is then of the picture with the selection laid.
    EXPECT_FALSE(doc.undo_of_selection);
    EXPECT_EQ(doc.undo.pixel(12, 12), qRgb(0, 0, 255));
}

// A change of zoom places a shown box again at its picture place, its font
// at the new zoom; a hidden box stays hidden; nothing is drawn.
TEST_F(TextToolStep, ZoomPlacesAShownBoxAgainAndLeavesAHiddenOneHidden)
{
    tool_settings[setting_id::text_size].value = 12;
    Stroke s{doc, ctx, 100};
    s.press({10, 20});
    s.release(10, 20);
    const struct {
        double zoom;
        QPointF box;
        double points;
    } rows[] = {{200, {20, 40}, 24}, {50, {5, 10}, 6}, {150, {15, 30}, 18}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.zoom);
        ctx.text_box.reset();
        doc.zoom = r.zoom;
        paint::zoom_release(doc, ctx);
        ASSERT_TRUE(ctx.text_box.has_value());
        EXPECT_EQ(ctx.text_box->at, r.box);
        EXPECT_DOUBLE_EQ(ctx.text_box->font.pointSizeF(), r.points);
        EXPECT_EQ(ctx.text_box->text_color, ctx.fore);
    }
    doc.text_shown = false;
    ctx.text_box.reset();
    doc.zoom = 300;
    paint::zoom_release(doc, ctx);
    EXPECT_FALSE(ctx.text_box.has_value());
    EXPECT_EQ(doc.picture, plain(60, 60, k_white));
}

}  // namespace
