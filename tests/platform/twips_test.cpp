#include "platform/twips.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The designed sizes convert at compile time.
static_assert(twips::to_px_truncated(7500) == 500);
static_assert(twips::to_twips(3) == 45.0);

TEST(Twips, EachConversionRoundsAsItsCallersDid)
{
    const double below_half = std::nextafter(7.5, 0.0);  // 0.49999999999999994 pixels
    struct Case {
        double t;
        int to_px;         // std::lround
        int to_px_qround;  // qRound
    } cases[] = {
        {0, 0, 0},
        {7, 0, 0},
        {7.5, 1, 1},  // a half goes away from zero
        {8, 1, 1},
        {-7.5, -1, -1},
        {-8, -1, -1},
        {22.5, 2, 2},
        {37.5, 3, 3},
        {15240, 1016, 1016},
        {1000.4, 67, 67},
        // The one place where the two differ: qRound adds a half first.
        {below_half, 0, 1},
        {-below_half, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(twips::to_px(c.t), c.to_px) << c.t;
        EXPECT_EQ(twips::to_px_qround(c.t), c.to_px_qround) << c.t;
    }
}

TEST(Twips, TruncatedDropsTheRemainderTowardZero)
{
    const struct {
        int t;
        int px;
    } cases[] = {{0, 0}, {14, 0}, {15, 1}, {29, 1}, {30, 2}, {-14, 0}, {-29, -1}, {5190, 346}, {3855, 257}};
    for (const auto& c : cases)
        EXPECT_EQ(twips::to_px_truncated(c.t), c.px) << c.t;
}

// The helpers give what the callers' own formulas gave before they moved
// here, bit for bit.
TEST(Twips, ResultsAreThoseOfTheFormerPrivateFormulas)
{
    for (int i = -40000; i <= 40000; ++i) {
        const double t = i * 0.37;
        ASSERT_EQ(twips::to_px(t), static_cast<int>(std::lround(t / 15))) << t;
        ASSERT_EQ(twips::to_px_qround(t), qRound(t / 15)) << t;
        ASSERT_EQ(twips::to_px_qround(i), qRound(double(i) / 15)) << i;
        ASSERT_EQ(twips::to_px_truncated(i), i / 15) << i;
        ASSERT_EQ(twips::to_twips(i), double(i * 15)) << i;
        ASSERT_EQ(twips::to_twips(t), t * 15) << t;
    }
}

// Pixels go to twips and back unchanged, by either rounding; twips that are
// whole pixels come back as they were.
TEST(Twips, PixelsAndWholePixelTwipsRoundTrip)
{
    for (int px = -3000; px <= 3000; ++px) {
        ASSERT_EQ(twips::to_px(twips::to_twips(px)), px);
        ASSERT_EQ(twips::to_px_qround(twips::to_twips(px)), px);
        ASSERT_EQ(twips::to_px_truncated(static_cast<int>(twips::to_twips(px))), px);
        const double t = px * 15.0;
        ASSERT_EQ(twips::to_twips(twips::to_px(t)), t);
    }
}

}  // namespace
