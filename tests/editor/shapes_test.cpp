// The rectangle and ellipse tools' geometry: rubber bands, the pen each
// style sets, the boxes drawn on the picture or on a floating selection.

#include "editor/color_maths.h"
#include "editor/tools/shapes.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

class Shapes : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(Shapes, RubberBandIsTheSameForAllFourDragDirections)
{
    // Corners (4, 6) and (14, 11) at 200 %, dragged from each corner.
    const struct {
        QPointF press;
        QPoint pointer;
    } drags[] = {{{4, 6}, {14, 11}}, {{14, 11}, {4, 6}}, {{14, 6}, {4, 11}}, {{4, 11}, {14, 6}}};
    for (const auto& d : drags)
        EXPECT_EQ(shapes::rubber_band(d.press, d.pointer, 200), QRectF(8, 12, 20, 10))
            << d.press.x() << ", " << d.press.y();
    // Beyond the picture's top left the band is not cut.
    EXPECT_EQ(shapes::rubber_band(QPointF(5, 5), QPoint(-3, -2), 100), QRectF(-3, -2, 8, 7));
    // A fractional press point scales as it is.
    EXPECT_EQ(shapes::rubber_band(QPointF(2.5, 1.5), QPoint(5, 5), 200), QRectF(5, 3, 5, 7));
}

TEST_F(Shapes, EachStyleSetsItsPen)
{
    const std::int32_t fore = color_value::build(255, 0, 0);
    const std::int32_t back = color_value::build(0, 0, 255);
    const struct {
        int style;
        double width;
        shapes::Pen pen;
    } rows[] = {
        {shapes::border_only, 5, {5, fore, false, back}},
        {shapes::border_and_fill, 5, {5, fore, true, back}},
        {shapes::fill_only, 5, {1, fore, true, fore}},
        {shapes::fill_only, 37.5, {1, fore, true, fore}},
        {shapes::border_only, 37.5, {38, fore, false, back}},
        {shapes::border_only, 36.5, {36, fore, false, back}},
        {shapes::border_and_fill, 37.5, {38, fore, true, back}},
        {shapes::border_and_fill, 36.5, {36, fore, true, back}},
    };
    for (const auto& r : rows) {
        const shapes::Pen pen = shapes::pen_for(r.style, r.width, fore, back);
        EXPECT_EQ(pen.width, r.pen.width) << "style " << r.style << " width " << r.width;
        EXPECT_EQ(pen.color, r.pen.color) << "style " << r.style;
        EXPECT_EQ(pen.filled, r.pen.filled) << "style " << r.style;
        if (r.pen.filled) {
            EXPECT_EQ(pen.fill_color, r.pen.fill_color) << "style " << r.style;
        }
    }
}

TEST_F(Shapes, RectangleBoxFromAnyCorner)
{
    const shapes::Box box{4, 6, 14, 11};
    const struct {
        QPointF press;
        QPoint release;
    } drags[] = {{{4, 6}, {14, 11}}, {{14, 11}, {4, 6}}, {{14, 6}, {4, 11}}, {{4, 11}, {14, 6}},
                 {{4.4, 5.5}, {14, 11}}, {{14.5, 11.4}, {4, 6}}};
    for (const auto& d : drags)
        EXPECT_EQ(shapes::rectangle_box(d.press, d.release, QPoint()), box) << d.press.x() << ", " << d.press.y();
    // On a floating selection at (3, 2) the same box lies that much up and left.
    EXPECT_EQ(shapes::rectangle_box(QPointF(4, 6), QPoint(14, 11), QPoint(3, 2)), (shapes::Box{1, 4, 11, 9}));
}

TEST_F(Shapes, EllipseBoxFromTheLastBand)
{
    const struct {
        QRectF band;
        double zoom;
        QPoint offset;
        shapes::Box box;
    } rows[] = {
        {{8, 12, 20, 10}, 200, {}, {4, 6, 14, 11}},
        {{4, 6, 10, 5}, 100, {}, {4, 6, 14, 11}},
        {{5, 3, 5, 7}, 200, {}, {2, 2, 5, 5}},      // 2.5 and 1.5 to even, 5 and 5
        {{-6, -4, 20, 10}, 200, {}, {-3, -2, 7, 3}}, // beyond the top left: the whole box
        {{8, 12, 20, 10}, 200, {3, 2}, {1, 4, 11, 9}},
        {{9, 13, 21, 11}, 200, {1, 1}, {4, 6, 14, 11}},  // 3.5, 5.5, 14, 11 to even
    };
    for (const auto& r : rows)
        EXPECT_EQ(shapes::ellipse_box(r.band, r.zoom, r.offset), r.box)
            << r.band.x() << ", " << r.band.y() << " at " << r.zoom;
}

}  // namespace
