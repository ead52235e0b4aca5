// The pen and the eraser through the painting engine: widths, the
// half-pixel movement rule, freehand and straight lines, the eraser's white,
// strokes on a floating selection.

#include "editor/tool_state.h"
#include "support/program_state.h"
#include "test_colors.h"
#include "tool_context.h"

#include <gtest/gtest.h>

namespace {

class PenTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        reset_tool_setting_values();
        current_tool = tool_id::pen;
        pen_type = pen_type_id::freehand;
        doc.picture = plain(20, 20, k_white);
    }
    void TearDown() override { reset_program_state(); }

    ImageDoc doc;
    ToolContext ctx;
    Stroke stroke{doc, ctx};
};

TEST_F(PenTool, WidthIsTheSettingRoundedHalfToEven)
{
    // A horizontal stroke through row 10: the rows of column 10 it covers.
    const struct {
        double setting;
        QStringList rows;
    } cases[] = {
        {1, {"10"}}, {2.5, {"9", "10"}}, {3.5, {"8", "9", "10", "11"}}, {3, {"9", "10", "11"}}, {1.4, {"10"}},
    };
    for (const auto& c : cases) {
        doc.picture = plain(20, 20, k_white);
        tool_settings[setting_id::pen_width].value = c.setting;
        stroke.press({2, 10});
        stroke.drag(17, 10);
        stroke.release(17, 10);
        QStringList rows;
        for (int y = 0; y < 20; ++y)
            if (doc.picture.pixel(10, y) == k_red)
                rows << QString::number(y);
        EXPECT_EQ(rows, c.rows) << "setting " << c.setting;
    }
}

TEST_F(PenTool, HalfPixelMovementRule)
{
    // Each case: the unrounded press point, the drag steps and the release
    // (whole pixels), and the red pixels left.
    const struct {
        const char* name;
        QPointF press;
        std::vector<QPoint> drags;
        QPoint release;
        QStringList red;
    } cases[] = {
        {"click leaves one dot, release adds none", {5.3, 5.2}, {}, {5, 5}, {"5,5"}},
        {"exactly half a pixel is no movement", {5.5, 5}, {}, {6, 5}, {"6,5"}},
        {"release a pixel away draws a segment", {5, 5}, {}, {7, 5}, {"5,5", "6,5", "7,5"}},
        {"a dot moves the drawing position to its pixel", {5.5, 5.5}, {{5, 5}, {6, 6}}, {6, 6}, {"5,5", "6,6"}},
        {"drag steps extend the stroke", {2, 2}, {{4, 2}, {4, 4}}, {4, 4}, {"2,2", "3,2", "4,2", "4,3", "4,4"}},
    };
    for (const auto& c : cases) {
        doc.picture = plain(12, 12, k_white);
        stroke.press(c.press);
        for (const QPoint& d : c.drags)
            stroke.drag(d.x(), d.y());
        stroke.release(c.release.x(), c.release.y());
        EXPECT_EQ(pixels_of(doc.picture, k_red), c.red.join(' ').toStdString()) << c.name;
    }
}

TEST_F(PenTool, StraightLineDrawsOnlyAtTheRelease)
{
    pen_type = pen_type_id::straight_line;
    stroke.zoom = 200;
    stroke.press({2.6, 3});
    stroke.drag(9, 3);
    // The guide runs from the exact press point to the pointer, in view
    // pixels; the picture is untouched.
    ASSERT_TRUE(doc.follow_line.has_value());
    EXPECT_EQ(*doc.follow_line, QLineF(5.2, 6, 18, 6));
    EXPECT_TRUE(pixels_of(doc.picture, k_red).empty());
    stroke.release(12, 3);
    EXPECT_FALSE(doc.follow_line.has_value());
    QStringList line;
    for (int x = 3; x <= 12; ++x)
        line << QString::number(x) + ",3";
    EXPECT_EQ(pixels_of(doc.picture, k_red), line.join(' ').toStdString());
}

TEST_F(PenTool, StraightLineClickLeavesADotAtTheRelease)
{
    pen_type = pen_type_id::straight_line;
    tool_settings[setting_id::pen_width].value = 3;
    stroke.press({10.2, 10.4});
    EXPECT_TRUE(pixels_of(doc.picture, k_red).empty());
    stroke.release(10, 10);
    EXPECT_EQ(pixels_of(doc.picture, k_red), "9,9 10,9 11,9 9,10 10,10 11,10 9,11 10,11 11,11");
}

TEST_F(PenTool, UnknownPenTypeChangesNothingButClosesTheCall)
{
    pen_type = 2;
    const QImage before = doc.picture;
    stroke.press({5, 5});
    stroke.drag(9, 9);
    stroke.release(9, 9);
    EXPECT_EQ(doc.picture, before);
    EXPECT_TRUE(ctx.undo_on);
    EXPECT_FALSE(ctx.redo_on);
}

TEST_F(PenTool, EraserPaintsWhiteWhateverTheForegroundThenThePenDrawsAgain)
{
    doc.picture = plain(20, 20, k_black);
    current_tool = tool_id::eraser;
    tool_settings[setting_id::eraser_size].value = 1;
    stroke.press({2, 2});
    stroke.release(5, 2);
    EXPECT_EQ(pixels_of(doc.picture, k_white), "2,2 3,2 4,2 5,2");
    current_tool = tool_id::pen;
    stroke.press({2, 4});
    stroke.release(2, 4);
    EXPECT_EQ(pixels_of(doc.picture, k_red), "2,4");
}

TEST_F(PenTool, EraserDefaultSizeIsTen)
{
    doc.picture = plain(40, 40, k_black);
    current_tool = tool_id::eraser;
    stroke.press({20, 20});
    stroke.release(20, 20);
    // A dot 10 wide: the row through the middle covers 10 pixels.
    int across = 0;
    for (int x = 0; x < 40; ++x)
        across += doc.picture.pixel(x, 20) == k_white ? 1 : 0;
    EXPECT_EQ(across, 10);
}

TEST_F(PenTool, EraserOnAFloatingSelectionPaintsOnlyItsPixels)
{
    doc.picture = plain(20, 20, k_black);
    float_selection(doc, QRect(5, 5, 6, 4), k_black);
    const QImage picture_before = doc.picture;
    const QImage under_before = doc.selected_back;
    current_tool = tool_id::eraser;
    tool_settings[setting_id::eraser_size].value = 1;
    // Across the whole picture through row 6: only the selection's row 1
    // takes it, clipped at its edges.
    stroke.press({0, 6});
    stroke.release(19, 6);
    EXPECT_EQ(pixels_of(doc.selected, k_white), "0,1 1,1 2,1 3,1 4,1 5,1");
    // The picture's own drawing position stays at the press point.
    EXPECT_EQ(doc.draw_position, QPointF(0, 6));
    EXPECT_EQ(doc.selected_back, under_before);
    // Nothing outside the selection changed.
    for (int x : {0, 4, 11, 19})
        EXPECT_EQ(doc.picture.pixel(x, 6), picture_before.pixel(x, 6)) << x;
}

TEST_F(PenTool, OnASelectionPointsNearThePressPointPutDots)
{
    // The picture's drawing position stays at the press point while the
    // stroke goes into the selection: steps within half a pixel of it put
    // dots, the others extend the stroke from the last drawn point.
    float_selection(doc, QRect(0, 0, 12, 12), k_white);
    stroke.press({5.5, 5.5});
    stroke.drag(5, 5);
    stroke.drag(5, 6);
    EXPECT_EQ(pixels_of(doc.selected, k_red), "5,5 5,6 6,6");
    stroke.drag(8, 6);
    stroke.release(8, 6);
    EXPECT_EQ(pixels_of(doc.selected, k_red), "5,5 5,6 6,6 7,6 8,6");
}

TEST_F(PenTool, PenOnASelectionLandsWhereItWouldOnThePicture)
{
    tool_settings[setting_id::pen_width].value = 3;
    stroke.press({3, 3});
    stroke.drag(14, 9);
    stroke.release(14, 9);
    const QImage on_picture = doc.picture.copy(4, 2, 10, 8);

    ImageDoc other;
    other.picture = plain(20, 20, k_white);
    float_selection(other, QRect(4, 2, 10, 8), k_white);
    Stroke on_selection{other, ctx};
    on_selection.press({3, 3});
    on_selection.drag(14, 9);
    on_selection.release(14, 9);
    EXPECT_EQ(other.selected, on_picture);
}

}  // namespace
