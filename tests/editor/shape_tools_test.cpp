// The rectangle and ellipse tools through the painting engine: the rubber
// band while dragging, the styles and border widths at the release, the
// four drag directions, a floating selection.

#include "editor/tool_state.h"
#include "support/program_state.h"
#include "test_colors.h"
#include "tool_context.h"

#include <gtest/gtest.h>

namespace {

// Drives whole strokes of the rectangle and ellipse tools and compares the pixels they leave. The
// tool, style and border width are program-wide values, so a test sets them before its stroke
// begins; the fixture resets the program state around each test. A Stroke takes picture
// coordinates plus a zoom, shows a band in the document during the drag and paints at the release.
// Tests that need only the finished picture go through drag(), the others step through a Stroke
// themselves.
class ShapeTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        reset_tool_setting_values();
        // Set after both resets, so the rectangle tool is current whatever they leave behind.
        current_tool = tool_id::rectangle;
        doc.picture = plain(20, 20, k_white);
    }
    void TearDown() override { reset_program_state(); }

    // Starts from a fresh white picture each time, so results of several calls can be compared
    // whole. The returned image is a value of its own and stays as it was when the next call
    // replaces doc.picture.
    QImage drag(QPointF from, QPoint to, double zoom = 100)
    {
        doc.picture = plain(20, 20, k_white);
        Stroke s{doc, ctx, zoom};
        s.press(from);
        s.drag(to.x(), to.y());
        s.release(to.x(), to.y());
        return doc.picture;
    }

    ImageDoc doc;
    ToolContext ctx;
};

// The pixels of the press and the release both belong to the shape: columns 3 to 12 and rows 4 to
// 10. With the border setting left by the reset the line is one pixel wide, so (4, 5) is already
// fill and (13, 10) still white.
TEST_F(ShapeTools, BorderAndFillRedOverBlue)
{
    shape_style = shape_style_id::border_and_fill;
    const QImage rect = drag({3, 4}, {12, 10});
    const struct {
        QPoint at;
        QRgb colour;
    } probes[] = {{{3, 4}, k_red},  {{12, 10}, k_red}, {{7, 4}, k_red},   {{3, 7}, k_red},     {{7, 7}, k_blue},
                  {{4, 5}, k_blue}, {{11, 9}, k_blue}, {{2, 4}, k_white}, {{13, 10}, k_white}, {{7, 11}, k_white}};
    for (const auto& p : probes)
        EXPECT_EQ(rect.pixel(p.at), p.colour) << p.at.x() << ", " << p.at.y();
}

TEST_F(ShapeTools, StylesOfBothTools)
{
    // Each tool has its own border setting, so both are widened. A 3-wide border centred on row 4
    // covers rows 3 to 5 and reddens (10, 3); fill_only leaves that pixel white in spite of the
    // setting.
    tool_settings[setting_id::rectangle_border].value = 3;
    tool_settings[setting_id::ellipse_border].value = 3;
    // The middle of the box and a point on its outline, per style and tool.
    const struct {
        std::int16_t tool;
        std::int16_t style;
        QRgb middle;
        QRgb outline;
        QRgb outside_by_one;
    } cases[] = {
        {tool_id::rectangle, shape_style_id::border_only, k_white, k_red, k_red},
        {tool_id::rectangle, shape_style_id::border_and_fill, k_blue, k_red, k_red},
        {tool_id::rectangle, shape_style_id::fill_only, k_red, k_red, k_white},
        {tool_id::ellipse, shape_style_id::border_only, k_white, k_red, k_red},
        {tool_id::ellipse, shape_style_id::border_and_fill, k_blue, k_red, k_red},
        {tool_id::ellipse, shape_style_id::fill_only, k_red, k_red, k_white},
    };
    for (const auto& c : cases) {
        current_tool = c.tool;
        shape_style = c.style;
        const QImage image = drag({4, 4}, {16, 16});
        // (10, 4) lies on both outlines (the top of the box and of the
        // circle); (10, 3) one pixel outside: inside a 3-wide border only.
        EXPECT_EQ(image.pixel(10, 10), c.middle) << c.tool << " style " << c.style;
        EXPECT_EQ(image.pixel(10, 4), c.outline) << c.tool << " style " << c.style;
        EXPECT_EQ(image.pixel(10, 3), c.outside_by_one) << c.tool << " style " << c.style;
    }
}

TEST_F(ShapeTools, BorderWidthsRoundHalfToEven)
{
    shape_style = shape_style_id::border_only;
    const struct {
        double setting;
        int across;
    } cases[] = {{37.5, 38}, {36.5, 36}, {1, 1}, {2.5, 2}};
    for (const auto& c : cases) {
        tool_settings[setting_id::rectangle_border].value = c.setting;
        doc.picture = plain(300, 300, k_white);
        Stroke s{doc, ctx};
        s.press({100, 100});
        // Released without a drag in between: the press and release points alone are enough to
        // draw the rectangle.
        s.release(200, 200);
        // The left side's band across row 150.
        int across = 0;
        // Row 150 is far from the top and bottom borders, and stopping before column 150 leaves
        // out the right side. A 38-wide band centred near column 100 fits well inside, and
        // border_only adds no red between the sides.
        for (int x = 0; x < 150; ++x)
            across += doc.picture.pixel(x, 150) == k_red ? 1 : 0;
        EXPECT_EQ(across, c.across) << c.setting;
    }
}

// The box runs between the same corners, (3, 5) and (15, 12), whichever is pressed first. Whole
// pictures are compared, so a border shifted by one pixel in one direction would show.
TEST_F(ShapeTools, FourDragDirectionsDrawTheSameShape)
{
    shape_style = shape_style_id::border_and_fill;
    for (const std::int16_t tool : {tool_id::rectangle, tool_id::ellipse}) {
        current_tool = tool;
        const QImage first = drag({3, 5}, {15, 12});
        EXPECT_EQ(drag({15, 12}, {3, 5}), first) << tool;
        EXPECT_EQ(drag({15, 5}, {3, 12}), first) << tool;
        EXPECT_EQ(drag({3, 12}, {15, 5}), first) << tool;
    }
}

TEST_F(ShapeTools, RubberBandWhileDraggingNothingDrawn)
{
    const struct {
        std::int16_t tool;
        // Points to the member that holds this tool's band, so that one loop can check both tools.
        std::optional<QRectF> ImageDoc::*band;
    } cases[] = {{tool_id::rectangle, &ImageDoc::draw_box}, {tool_id::ellipse, &ImageDoc::draw_circle}};
    for (const auto& c : cases) {
        current_tool = c.tool;
        doc.picture = plain(20, 20, k_white);
        Stroke s{doc, ctx, 200};
        s.press({8, 6});
        s.drag(3, 10);
        // Must stop the test on failure, since the next line reads the optional's value.
        ASSERT_TRUE((doc.*c.band).has_value()) << c.tool;
        // Picture columns 3 to 8 and rows 6 to 10, doubled: the band is in view pixels and starts
        // at the top left although the drag ran leftwards.
        EXPECT_EQ(*(doc.*c.band), QRectF(6, 12, 10, 8)) << c.tool;
        EXPECT_EQ(doc.picture, plain(20, 20, k_white)) << c.tool;
        s.release(3, 10);
        EXPECT_FALSE((doc.*c.band).has_value()) << c.tool;
        EXPECT_NE(doc.picture, plain(20, 20, k_white)) << c.tool;
    }
}

TEST_F(ShapeTools, SquareBoxMakesACircle)
{
    current_tool = tool_id::ellipse;
    shape_style = shape_style_id::fill_only;
    // The box 2 to 16 (15 pixels): the shape in it is the same mirrored
    // either way and turned a quarter.
    const QImage circle = drag({2, 2}, {16, 16}).copy(2, 2, 15, 15);
    EXPECT_EQ(circle, circle.mirrored(true, false));
    EXPECT_EQ(circle, circle.mirrored(false, true));
    EXPECT_EQ(circle, circle.transformed(QTransform().rotate(90)));
    // A filled square would pass the three symmetry checks too; the white corner rules it out, and
    // the red middles at index 7 of 0 to 14 show that the circle reaches the box's sides.
    EXPECT_EQ(circle.pixel(0, 0), k_white);
    EXPECT_EQ(circle.pixel(7, 0), k_red);
    EXPECT_EQ(circle.pixel(0, 7), k_red);
}

// The same drag is made once on a plain picture and once with a floating selection over columns 6
// to 15 and rows 2 to 10. The box, 3 to 14 by 4 to 15, sticks out to the left and below, so both
// clipping and the shift into the selection's own coordinates are tested.
TEST_F(ShapeTools, OnASelectionTheShapeLandsOnlyThere)
{
    shape_style = shape_style_id::border_and_fill;
    for (const std::int16_t tool : {tool_id::rectangle, tool_id::ellipse}) {
        current_tool = tool;
        const QImage whole = drag({3, 4}, {14, 15}, 200);
        ImageDoc other;
        other.picture = plain(20, 20, k_white);
        float_selection(other, QRect(6, 2, 10, 9), k_white);
        Stroke s{other, ctx, 200};
        s.press({3, 4});
        s.drag(14, 15);
        s.release(14, 15);
        EXPECT_EQ(other.selected, whole.copy(6, 2, 10, 9)) << tool;
        // Outside the selection the picture must still be white: the shape's columns 3 to 5 and
        // rows 11 to 15 leave no trace.
        EXPECT_EQ(other.picture, with_selection_laid(plain(20, 20, k_white), other)) << tool;
    }
}

}  // namespace
