#include "platform/window_place.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(WindowPlace, OnlyASizeToWorkInIsRestored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        QSizeF stored;
        bool restored;
    } cases[] = {
        {{1800, 420}, false},                                                // a window squeezed to its title bar
        {{2999, 9000}, false}, {{9000, 2249}, false}, {{3000, 2250}, true},  // the least size itself
        {{8790, 4815}, true},  {{0, 0}, false},       {{-9000, 6000}, false},
        {{nan, 6000}, false},  {{inf, 6000}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_place::usable_size(c.stored), c.restored) << c.stored.width() << " x " << c.stored.height();
}

TEST(WindowPlace, AWindowBeyondTheAreaMovesJustInside)
{
    const QSizeF area(16000, 12000);
    const QSizeF size(6000, 4000);
    struct Case {
        QPointF wanted;
        QPointF at;
    } cases[] = {
        {{300, 300}, {300, 300}},         // inside: stays
        {{10000, 8000}, {10000, 8000}},   // touching the far corner
        {{90000, 60000}, {10000, 8000}},  // beyond the area
        {{12000, 500}, {10000, 500}},     // only its right edge beyond
        {{-4000, -100}, {0, 0}},          // left of and above the area
        {{std::numeric_limits<double>::quiet_NaN(), 500}, {0, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_place::inside_area(c.wanted, size, area), c.at) << c.wanted.x() << ", " << c.wanted.y();
    // Larger than the area: its top-left corner in the area's.
    EXPECT_EQ(window_place::inside_area({5000, 5000}, {20000, 15000}, area), QPointF(0, 0));
    // No area to measure: the place stays, never left of or above 0.
    EXPECT_EQ(window_place::inside_area({90000, 60000}, size, {}), QPointF(90000, 60000));
    EXPECT_EQ(window_place::inside_area({-5, 70}, size, {}), QPointF(0, 70));
}

TEST(WindowPlace, AWindowPartlyBeyondAnEdgeStaysWhileInReach)
{
    const QSizeF area(16000, 12000);
    const QSizeF size(9000, 7000);
    struct Case {
        QPointF wanted;
        QPointF at;
    } cases[] = {
        {{3000, 6000}, {3000, 6000}},     // its lower part beyond the bottom: stays
        {{90000, 60000}, {13000, 9750}},  // beyond the area: its least size back inside
        {{-50, 20}, {0, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_place::in_reach(c.wanted, size, area), c.at) << c.wanted.x() << ", " << c.wanted.y();
    // A window smaller than the least size comes back whole.
    EXPECT_EQ(window_place::in_reach({90000, 60000}, {2000, 1000}, area), QPointF(14000, 11000));
}

}  // namespace
