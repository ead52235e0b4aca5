// The gradient tool's numbers: the drag angle and its readout, the band
// colours, the bands a release paints and a small ramp against its
// reviewed picture.

#include "editor/color_maths.h"
#include "editor/tools/gradient.h"
#include "support/program_state.h"
#include "support/temp_root.h"
#include "test_colors.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class Gradient : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(Gradient, DragAngleForEveryDirection)
{
    const struct {
        double x2;
        double y2;
        double angle;
    } rows[] = {
        {10, 0, 0},                      // right
        {10, -10, 45},                   // up and right
        {0, -10, 90},                    // up
        {-10, -10, 135}, {-10, 0, 180},  // left
        {-10, 10, 225},  {0, 10, 270},   // down
        {10, 10, 315},   {0, 0, 90},     // no movement
    };
    for (const auto& r : rows)
        EXPECT_NEAR(gradient::drag_angle(0, 0, r.x2, r.y2), r.angle, 1e-9) << "to " << r.x2 << ", " << r.y2;
    // Not only the diagonals: a shallow drag down and to the left.
    EXPECT_NEAR(gradient::drag_angle(0, 0, -20, 10), 180 + 26.565051177, 1e-6);
}

TEST_F(Gradient, ReadoutIsTheRoundedAngleThenDegreeSign)
{
    const struct {
        double angle;
        const char16_t* text;
    } rows[] = {
        {45, u"45 \u00B0 "}, {90, u"90 \u00B0 "},   {359.6, u"360 \u00B0 "},
        {0, u"0 \u00B0 "},   {22.5, u"22 \u00B0 "}, {23.5, u"24 \u00B0 "},
    };
    for (const auto& r : rows)
        EXPECT_EQ(gradient::angle_readout(r.angle), QString::fromUtf16(r.text)) << r.angle;
    EXPECT_EQ(gradient::angle_readout(45).size(), 5);
    EXPECT_EQ(gradient::rest_readout(), QStringLiteral("N/A"));
}

TEST_F(Gradient, StepColoursBlackToWhite)
{
    const std::int32_t black = color_value::black;
    const std::int32_t white = color_value::white;
    const struct {
        int step;
        int grey;
    } rows[] = {{0, 0}, {1, 26}, {3, 76}, {5, 128}, {7, 178}, {9, 230}, {10, 255}};
    for (const auto& r : rows)
        EXPECT_EQ(gradient::step_color(black, white, 10, r.step), color_value::build(r.grey, r.grey, r.grey))
            << "step " << r.step;
}

TEST_F(Gradient, StepColourEdges)
{
    const std::int32_t red = color_value::build(255, 0, 0);
    const std::int32_t blue = color_value::build(0, 0, 255);
    const std::int32_t teal = color_value::build(63, 190, 187);
    // No length: the foreground, whatever the step.
    EXPECT_EQ(gradient::step_color(red, blue, 0, 5), red);
    EXPECT_EQ(gradient::step_color(red, blue, -3, 0), red);
    // Equal colours give that colour on every band.
    for (int step = 0; step <= 7; ++step)
        EXPECT_EQ(gradient::step_color(teal, teal, 7, step), teal);
    // Each channel runs on its own: red falls while blue rises.
    EXPECT_EQ(gradient::step_color(red, blue, 4, 1), color_value::build(191, 0, 64));
    EXPECT_EQ(gradient::step_color(red, blue, 4, 4), blue);
    // Past the end the channels are held to 0 to 255.
    EXPECT_EQ(gradient::step_color(red, blue, 4, 8), color_value::build(0, 0, 255));
}

// A foreground of black and a background of (10, 10, 10) make each band's
// red channel its step, so the steps can be read from the colours.
constexpr std::int32_t step_back = 10 + 256 * 10 + 65536 * 10;

TEST_F(Gradient, DragRightPaintsVerticalBandsStepByStep)
{
    // Length 10 from picture (5, 5): the bands lie every half pixel with the
    // steps 0, 0, 1, 2, 2, 2, 3, 4, ... 10, 10, and a band whose rounded
    // first end repeats the last one drawn is skipped, so the columns 5 to
    // 15 each get one band.
    const gradient::Guide guide = gradient::drag_guide(QPointF(5, 5), QPoint(15, 5), 40, 10, 100);
    EXPECT_EQ(guide.angle, 0);
    const QList<gradient::Band> bands = gradient::release_bands(guide, 100, 40, color_value::black, step_back);
    const struct {
        int x;
        int step;
    } rows[] = {{5, 0}, {6, 0}, {7, 2}, {8, 2}, {9, 4}, {10, 4}, {11, 6}, {12, 6}, {13, 8}, {14, 8}, {15, 10}};
    ASSERT_EQ(bands.size(), std::size(rows));
    for (std::size_t n = 0; n < std::size(rows); ++n) {
        const gradient::Band& b = bands[static_cast<qsizetype>(n)];
        EXPECT_EQ(b.a.x(), rows[n].x) << n;
        EXPECT_EQ(b.b.x(), rows[n].x) << n;  // vertical
        EXPECT_LT(b.a.y(), 0) << n;          // reaching past the picture's top
        EXPECT_GT(b.b.y(), 10) << n;         // and its bottom
        EXPECT_EQ(color_value::split(b.color).red, rows[n].step) << "band at x " << rows[n].x;
    }
    EXPECT_EQ(bands.back().color, step_back);
}

TEST_F(Gradient, DragUpPaintsBandsUpwards)
{
    // From (20, 30) up to (20, 20) on a 40 x 40 picture: the bands reach the
    // press point's farthest corner (about 36 pixels) to either side. With
    // pi taken as 3.14159265358979 the cosine of 90 degrees is a little
    // above 0, so the start segment leans the least bit: its left end lies a
    // hair above the press row and its right end a hair below. At the half
    // steps that tips the rounding: the left end goes up, the right end
    // stays, and the skipped bands are the whole steps.
    const gradient::Guide guide = gradient::drag_guide(QPointF(20, 30), QPoint(20, 20), 40, 40, 100);
    EXPECT_EQ(guide.angle, 90);
    const QList<gradient::Band> bands = gradient::release_bands(guide, 100, 40, color_value::black, step_back);
    const struct {
        int left_y;
        int right_y;
        int step;
    } rows[] = {{30, 30, 0}, {29, 30, 0}, {28, 29, 2}, {27, 28, 2}, {26, 27, 4}, {25, 26, 4},
                {24, 25, 6}, {23, 24, 6}, {22, 23, 8}, {21, 22, 8}, {20, 21, 10}};
    ASSERT_EQ(bands.size(), std::size(rows));
    for (std::size_t n = 0; n < std::size(rows); ++n) {
        const gradient::Band& b = bands[static_cast<qsizetype>(n)];
        EXPECT_EQ(b.a, QPoint(-16, rows[n].left_y)) << n;
        EXPECT_EQ(b.b, QPoint(56, rows[n].right_y)) << n;
        EXPECT_EQ(color_value::split(b.color).red, rows[n].step) << "band " << n;
    }
}

TEST_F(Gradient, ZoomedDragGivesTheSameBands)
{
    const auto at100 = gradient::release_bands(gradient::drag_guide(QPointF(5, 5), QPoint(15, 5), 40, 10, 100), 100, 40,
                                               color_value::black, step_back);
    for (const double zoom : {200.0, 300.0}) {
        const auto zoomed = gradient::release_bands(gradient::drag_guide(QPointF(5, 5), QPoint(15, 5), 40, 10, zoom),
                                                    zoom, 40, color_value::black, step_back);
        EXPECT_EQ(zoomed, at100) << zoom;
    }
}

TEST_F(Gradient, GuideSegmentsAreInViewPixels)
{
    // 200 %: the guide from (10, 20) to (40, 20) view pixels; the segments
    // are vertical through both ends, reaching the press point's farthest
    // corner (40 - 5, 10 - 10 on a 40 x 10 picture: about 35.36) each way.
    const gradient::Guide g = gradient::drag_guide(QPointF(5, 10), QPoint(20, 10), 40, 10, 200);
    EXPECT_EQ(g.line, QLineF(10, 20, 40, 20));
    const double reach = std::hypot(35.0, 10.0) * 2;
    EXPECT_NEAR(g.start.x1(), 10, 1e-9);
    EXPECT_NEAR(g.start.y1(), 20 - reach, 1e-9);
    EXPECT_NEAR(g.start.y2(), 20 + reach, 1e-9);
    EXPECT_NEAR(g.end.x1(), 40, 1e-9);
}

TEST_F(Gradient, ClickPaintsOneHorizontalBandInTheForeground)
{
    const std::int32_t red = color_value::build(255, 0, 0);
    const gradient::Guide g = gradient::drag_guide(QPointF(20, 5), QPoint(20, 5), 40, 10, 100);
    EXPECT_EQ(g.angle, 90);
    const auto bands = gradient::release_bands(g, 100, 40, red, color_value::white);
    ASSERT_EQ(bands.size(), 1);
    EXPECT_EQ(bands[0].a.y(), 5);
    EXPECT_EQ(bands[0].b.y(), 5);
    EXPECT_LT(bands[0].a.x(), 0);
    EXPECT_GT(bands[0].b.x(), 40);
    EXPECT_EQ(bands[0].color, red);

    // Painted: a stripe three rows high across the whole picture.
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    gradient::paint_bands(picture, bands, QPoint());
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(picture.pixel(x, 3), qRgb(0, 0, 255)) << x;
        for (int y = 4; y <= 6; ++y)
            EXPECT_EQ(picture.pixel(x, y), qRgb(255, 0, 0)) << x << ", " << y;
        EXPECT_EQ(picture.pixel(x, 7), qRgb(0, 0, 255)) << x;
    }
}

TEST_F(Gradient, BandsWhollyBesideThePictureAreSkipped)
{
    // A 10-pixel-wide picture with a drag right from x 2 to x 30: bands past
    // x 14 (the width plus the 4-pixel margin) are not drawn.
    const auto bands = gradient::release_bands(gradient::drag_guide(QPointF(2, 5), QPoint(30, 5), 10, 10, 100), 100, 10,
                                               color_value::black, color_value::white);
    ASSERT_FALSE(bands.isEmpty());
    EXPECT_EQ(bands.front().a.x(), 2);
    EXPECT_EQ(bands.back().a.x(), 14);
    // Dragged left from beyond the picture's left, the bands start at -4.
    const auto left = gradient::release_bands(gradient::drag_guide(QPointF(-10, 5), QPoint(8, 5), 10, 10, 100), 100, 10,
                                              color_value::black, color_value::white);
    ASSERT_FALSE(left.isEmpty());
    EXPECT_EQ(left.front().a.x(), -4);
}

TEST_F(Gradient, RampMatchesItsReviewedPicture)
{
    // Black to white over 30 pixels on a 40 x 10 blue picture; the columns
    // before and after the ramp keep their blue.
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    const auto guide = gradient::drag_guide(QPointF(5, 5), QPoint(35, 5), 40, 10, 100);
    gradient::paint_bands(picture, gradient::release_bands(guide, 100, 40, color_value::black, color_value::white),
                          QPoint());
    const QImage golden(test_data("editor/gradient_ramp.png"));
    ASSERT_FALSE(golden.isNull());
    ASSERT_EQ(golden.size(), picture.size());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_LE(channel_distance(picture.pixel(x, y), golden.pixel(x, y)), 1) << x << ", " << y;
    // The 3-pixel bands reach one column either side of the press and end
    // points; the columns past that keep their blue.
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(picture.pixel(3, y), qRgb(0, 0, 255)) << y;
        EXPECT_EQ(picture.pixel(4, y), qRgb(0, 0, 0)) << y;
        EXPECT_EQ(picture.pixel(36, y), qRgb(255, 255, 255)) << y;
        EXPECT_EQ(picture.pixel(37, y), qRgb(0, 0, 255)) << y;
    }
}

TEST_F(Gradient, RampOnASelectionLandsWhereItWouldOnThePicture)
{
    // The selection at (10, 2) of 12 x 6: its pixels get what the picture's
    // pixels at the same place get.
    const auto bands = gradient::release_bands(gradient::drag_guide(QPointF(5, 5), QPoint(35, 5), 40, 10, 100), 100, 40,
                                               color_value::black, color_value::white);
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    gradient::paint_bands(picture, bands, QPoint());
    QImage selection(12, 6, QImage::Format_RGB32);
    selection.fill(qRgb(0, 0, 255));
    gradient::paint_bands(selection, bands, QPoint(10, 2));
    EXPECT_EQ(selection, picture.copy(10, 2, 12, 6));
}

}  // namespace
