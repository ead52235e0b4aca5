// The view geometry of an image window: the two mappings, the view surface,
// the fit zoom, the scroll ranges and centring, the part of the picture a
// redraw stretches, and the magnifier's step.

#include "editor/view_mapping.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

class ViewMapping : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(ViewMapping, ViewPositionsGiveRoundedPicturePixels)
{
    // Halves go to the even neighbour: at 100 % whole view positions land on
    // exact halves, so only even pixels are reached.
    const struct {
        double view;
        double zoom;
        int pixel;
    } rows[] = {
        {10, 100, 10}, {11, 100, 10}, {12, 100, 12}, {13, 100, 12}, {0, 100, 0},     {1, 100, 0},
        {1, 200, 0},   {2, 200, 0},   {3, 200, 1},   {4, 200, 2},   {10, 200, 4},    {11, 200, 5},
        {0.15, 30, 0}, {30, 30, 100}, {3.3, 110, 2}, {-5, 100, -6}, {600, 300, 200},
    };
    for (const auto& r : rows)
        EXPECT_EQ(view::to_pixel(r.view, r.zoom), r.pixel) << "view " << r.view << " at " << r.zoom << " %";
}

TEST_F(ViewMapping, UnroundedPositionIsHalfAPixelBack)
{
    EXPECT_DOUBLE_EQ(view::to_picture(10, 100), 9.5);
    EXPECT_DOUBLE_EQ(view::to_picture(2, 200), 0.5);
    EXPECT_DOUBLE_EQ(view::to_picture(4, 200), 1.5);
    EXPECT_DOUBLE_EQ(view::to_picture(15.25, 50), 30);
}

TEST_F(ViewMapping, SelectionOutlineScalesEachSide)
{
    const struct {
        QRect picture;
        double zoom;
        QRectF outline;
    } rows[] = {
        {{10, 20, 30, 40}, 200, {20, 40, 60, 80}},
        {{10, 20, 30, 40}, 100, {10, 20, 30, 40}},
        {{10, 20, 30, 40}, 50, {5, 10, 15, 20}},
        {{0, 0, 7, 3}, 30, {0, 0, 2.1, 0.9}},
    };
    for (const auto& r : rows) {
        const QRectF got = view::outline_on_view(r.picture, r.zoom);
        EXPECT_DOUBLE_EQ(got.left(), r.outline.left());
        EXPECT_DOUBLE_EQ(got.top(), r.outline.top());
        EXPECT_NEAR(got.width(), r.outline.width(), 1e-9);
        EXPECT_NEAR(got.height(), r.outline.height(), 1e-9);
    }
}

TEST_F(ViewMapping, SurfaceIsZoomedPictureAndTwoPixels)
{
    const struct {
        QSize picture;
        double zoom;
        QSize surface;
    } rows[] = {
        {{2400, 1600}, 30, {722, 482}},
        {{2400, 1600}, 100, {2402, 1602}},
        {{2400, 1600}, 200, {4802, 3202}},
        {{333, 10}, 110, {368, 13}},
        {{1, 1}, 10, {2, 2}},
        {{6000, 4000}, 300, {18002, 12002}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(view::surface_size(r.picture, r.zoom), r.surface) << r.picture.width() << " at " << r.zoom;
}

TEST_F(ViewMapping, FitPercentRoundsDownToTensNeverBelowTen)
{
    const struct {
        float percent;
        double zoom;
    } rows[] = {{38.4F, 30},  {100.0F, 100}, {8.7F, 10},  {0.5F, 10},
                {99.99F, 90}, {10.0F, 10},   {19.9F, 10}, {20.0F, 20}};
    for (const auto& r : rows)
        EXPECT_EQ(view::fit_zoom_of(r.percent), r.zoom) << r.percent;
}

TEST_F(ViewMapping, FitUsesTheDirectionThatOverflowsMoreAndHeightsOnATie)
{
    const struct {
        QSize surface;
        QSize viewport;
        double zoom;
    } rows[] = {
        // Wider by more than higher: the widths, 1000 / 2402 = 41.6 %.
        {{2402, 1602}, {1000, 800}, 40},
        // Higher by more: the heights, 500 / 2002 = 24.9 %.
        {{1202, 2002}, {1000, 500}, 20},
        // A tie of the overflows (200 each): the heights, 300 / 500 = 60 %;
        // the widths would give 80 %.
        {{1000, 500}, {800, 300}, 60},
        // Exactly as wide as the viewport and lower: 100.
        {{800, 300}, {800, 600}, 100},
        // Far too large: never below 10.
        {{50002, 30002}, {400, 300}, 10},
    };
    for (const auto& r : rows)
        EXPECT_EQ(view::fit_zoom(r.surface, r.viewport), r.zoom) << r.surface.width() << "x" << r.surface.height();
}

TEST_F(ViewMapping, FitOfASurfaceAtAnotherZoomIsOfThePicture)
{
    // A 6000-pixel-high picture shown at 10 % (602 high) in a viewport 560
    // high: 93 % of the surface is 9.3 % of the picture, so 10.
    EXPECT_EQ(view::fit_zoom({42, 602}, {890, 560}, 10), 10);
    // The same picture at 200 % (12002 high): 4.7 % of the surface is 9.3 %.
    EXPECT_EQ(view::fit_zoom({802, 12002}, {890, 560}, 200), 10);
    // A 2400 x 1600 picture shown at 50 % (1202 x 802) in 890 x 560: the
    // widths, 74 % of the surface, 37 % of the picture.
    EXPECT_EQ(view::fit_zoom({1202, 802}, {890, 560}, 50), 30);
}

TEST_F(ViewMapping, FitsOnlyWhenNarrowerAndLower)
{
    EXPECT_TRUE(view::fits_inside({100, 100}, {200, 200}));
    EXPECT_FALSE(view::fits_inside({200, 100}, {200, 200}));
    EXPECT_FALSE(view::fits_inside({100, 300}, {200, 200}));
}

TEST_F(ViewMapping, AxisCentresASmallSurfaceAndScrollsALargeOne)
{
    const struct {
        int surface, viewport, position;
        view::Axis axis;
    } rows[] = {
        {100, 300, 0, {100, 0, 0, false}},    // centred: (300 - 100) / 2
        {101, 300, 40, {99, 0, 0, false}},    // centred, position ignored
        {300, 300, 0, {0, 0, 300, true}},     // as large: scrolls with no room
        {1000, 300, 0, {0, 700, 300, true}},  // range to the excess
        {1000, 300, 350, {-350, 700, 300, true}},
        {1000, 300, 900, {-700, 700, 300, true}},          // a position past the end holds at it
        {100000, 300, 99000, {-99000, 99700, 300, true}},  // no 16-bit bound
    };
    for (const auto& r : rows) {
        const view::Axis a = view::lay_out_axis(r.surface, r.viewport, r.position);
        EXPECT_EQ(a.offset, r.axis.offset) << r.surface << " in " << r.viewport << " at " << r.position;
        EXPECT_EQ(a.maximum, r.axis.maximum);
        EXPECT_EQ(a.large_step, r.axis.large_step);
        EXPECT_EQ(a.scrolls, r.axis.scrolls);
    }
}

TEST_F(ViewMapping, PositionForAFractionOfTheRange)
{
    const struct {
        int maximum;
        double fraction;
        int position;
    } rows[] = {{700, 0, 0},     {700, 0.5, 350}, {700, 1, 700}, {701, 0.5, 350},
                {703, 0.5, 352}, {700, 1.7, 700}, {0, 0.5, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(view::position_at(r.maximum, r.fraction), r.position) << r.maximum << " x " << r.fraction;
}

TEST_F(ViewMapping, VisibleSourceIsTheViewportScaledBack)
{
    const struct {
        int h, v;
        QSize viewport;
        double zoom;
        QRect source;
    } rows[] = {
        {0, 0, {1600, 1000}, 200, {0, 0, 800, 500}},
        {400, 100, {1600, 1000}, 200, {200, 50, 800, 500}},
        {0, 0, {1600, 1000}, 30, {0, 0, 5333, 3333}},
        {110, 55, {1600, 1000}, 110, {100, 50, 1455, 909}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(view::visible_source(r.h, r.v, r.viewport, r.zoom), r.source) << r.zoom;
}

TEST_F(ViewMapping, MagnifierStepsByTenBetweenTenAndThreeHundred)
{
    double z = 100;
    std::vector<double> up;
    for (int i = 0; i < 25; ++i) {
        z = view::magnifier_step(z, true);
        up.push_back(z);
    }
    EXPECT_EQ(up.front(), 110);
    EXPECT_EQ(up[19], 300);
    EXPECT_EQ(up.back(), 300);
    for (int i = 0; i < 40; ++i)
        z = view::magnifier_step(z, false);
    EXPECT_EQ(z, 10);
    EXPECT_FALSE(view::magnifier_can_step(300, true));
    EXPECT_FALSE(view::magnifier_can_step(10, false));
    EXPECT_TRUE(view::magnifier_can_step(290, true));
}

TEST_F(ViewMapping, CaptionAndZoomTexts)
{
    EXPECT_EQ(view::caption_of(QStringLiteral("/pics/a.jpg"), 30), QStringLiteral("/pics/a.jpg - 30%"));
    EXPECT_EQ(view::caption_of(QStringLiteral("New 1"), 100), QStringLiteral("New 1 - 100%"));
    EXPECT_EQ(view::zoom_text(38.5), QStringLiteral("38.5"));
    EXPECT_EQ(view::zoom_text(300), QStringLiteral("300"));
}

}  // namespace
