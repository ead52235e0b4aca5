// The rectangle and ellipse tools' geometry: rubber bands, the pen each
// style sets, the boxes drawn on the picture or on a floating selection.

#include "editor/color_maths.h"
#include "editor/tools/shapes.h"
#include "support/program_state.h"
#include "test_colors.h"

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
    } drags[] = {{{4, 6}, {14, 11}}, {{14, 11}, {4, 6}},     {{14, 6}, {4, 11}},
                 {{4, 11}, {14, 6}}, {{4.4, 5.5}, {14, 11}}, {{14.5, 11.4}, {4, 6}}};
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
        {{5, 3, 5, 7}, 200, {}, {2, 2, 5, 5}},        // 2.5 and 1.5 to even, 5 and 5
        {{-6, -4, 20, 10}, 200, {}, {-3, -2, 7, 3}},  // beyond the top left: the whole box
        {{8, 12, 20, 10}, 200, {3, 2}, {1, 4, 11, 9}},
        {{9, 13, 21, 11}, 200, {1, 1}, {4, 6, 14, 11}},  // 3.5, 5.5, 14, 11 to even
    };
    for (const auto& r : rows)
        EXPECT_EQ(shapes::ellipse_box(r.band, r.zoom, r.offset), r.box)
            << r.band.x() << ", " << r.band.y() << " at " << r.zoom;
}

}  // namespace

namespace {


class ShapeDrawing : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    static QImage canvas(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color_value::to_rgb(k_green_value));
        return image;
    }
};

TEST_F(ShapeDrawing, StylesPaintBorderAndInside)
{
    // A box from (10, 10) to (30, 30) with a 5-pixel border in red over a
    // blue background colour, on green.
    const shapes::Box box{10, 10, 30, 30};
    const struct {
        int style;
        std::int32_t inside;
        std::int32_t outside_edge;  // (8, 20): in the wide border's outer half, or not
    } rows[] = {
        {shapes::border_only, k_green_value, k_red_value},
        {shapes::border_and_fill, k_blue_value, k_red_value},
        {shapes::fill_only, k_red_value, k_green_value},  // a 1-pixel border whatever the width
    };
    for (const bool ellipse : {false, true}) {
        for (const auto& r : rows) {
            QImage image = canvas(41, 41);
            shapes::draw_shape(image, ellipse, box, shapes::pen_for(r.style, 5, k_red_value, k_blue_value));
            const char* what = ellipse ? "ellipse" : "rectangle";
            EXPECT_EQ(image.pixel(20, 20), color_value::to_rgb(r.inside)) << what << " style " << r.style;
            EXPECT_EQ(image.pixel(10, 20), color_value::to_rgb(k_red_value)) << what << " style " << r.style;
            EXPECT_EQ(image.pixel(8, 20), color_value::to_rgb(r.outside_edge)) << what << " style " << r.style;
            EXPECT_EQ(image.pixel(2, 20), color_value::to_rgb(k_green_value)) << what << " style " << r.style;
        }
    }
}

TEST_F(ShapeDrawing, AnyDragDirectionDrawsTheSameShape)
{
    const struct {
        QPointF press;
        QPoint release;
    } drags[] = {{{4, 6}, {24, 17}}, {{24, 17}, {4, 6}}, {{24, 6}, {4, 17}}, {{4, 17}, {24, 6}}};
    QImage first;
    for (const auto& d : drags) {
        QImage image = canvas(30, 24);
        shapes::draw_shape(image, false, shapes::rectangle_box(d.press, d.release, QPoint()),
                           shapes::pen_for(shapes::border_and_fill, 3, k_red_value, k_blue_value));
        if (first.isNull())
            first = image;
        EXPECT_EQ(image, first) << d.press.x() << ", " << d.press.y();
    }
}

TEST_F(ShapeDrawing, SquareBoxDrawsACircle)
{
    QImage image = canvas(31, 31);
    shapes::draw_shape(image, true, shapes::Box{5, 5, 25, 25},
                       shapes::pen_for(shapes::fill_only, 1, k_red_value, k_blue_value));
    // Round: the box's corners stay green while the middles of its sides
    // are painted, the same on all four sides and mirrored across the
    // diagonal.
    EXPECT_EQ(image.pixel(5, 5), color_value::to_rgb(k_green_value));
    EXPECT_EQ(image.pixel(25, 25), color_value::to_rgb(k_green_value));
    for (const QPoint p : {QPoint(15, 5), QPoint(5, 15), QPoint(25, 15), QPoint(15, 25)})
        EXPECT_EQ(image.pixel(p), color_value::to_rgb(k_red_value)) << p.x() << ", " << p.y();
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x)
            ASSERT_EQ(image.pixel(x, y), image.pixel(y, x)) << x << ", " << y;
}

TEST_F(ShapeDrawing, ShapeBeyondTheTopLeftIsClippedNotShrunk)
{
    // The ellipse of the whole box, of which only the part on the picture
    // shows: the same pixels as the matching part of a picture large enough
    // to hold it all.
    const shapes::Pen pen = shapes::pen_for(shapes::border_and_fill, 3, k_red_value, k_blue_value);
    QImage clipped = canvas(20, 20);
    shapes::draw_shape(clipped, true, shapes::Box{-10, -6, 14, 12}, pen);
    QImage whole = canvas(40, 40);
    shapes::draw_shape(whole, true, shapes::Box{10, 14, 34, 32}, pen);
    EXPECT_EQ(clipped, whole.copy(20, 20, 20, 20));
}

TEST_F(ShapeDrawing, ShapeOnASelectionLandsWhereItWouldOnThePicture)
{
    const shapes::Pen pen = shapes::pen_for(shapes::border_and_fill, 4, k_red_value, k_blue_value);
    for (const bool ellipse : {false, true}) {
        QImage picture = canvas(40, 30);
        shapes::draw_shape(picture, ellipse, shapes::ellipse_box(QRectF(10, 8, 40, 30), 200, QPoint()), pen);
        QImage selection = canvas(12, 9);
        shapes::draw_shape(selection, ellipse, shapes::ellipse_box(QRectF(10, 8, 40, 30), 200, QPoint(3, 6)), pen);
        EXPECT_EQ(selection, picture.copy(3, 6, 12, 9)) << (ellipse ? "ellipse" : "rectangle");
    }
}

}  // namespace
