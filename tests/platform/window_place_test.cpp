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

TEST(WindowPlace, ANewWindowCascadesFromTheOneBeforeAndNeverLandsOnIt)
{
    const QSizeF area(16000, 12000);
    const QSizeF size(12000, 9000);  // three quarters of the area each way
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        QPointF last;
        QList<QPointF> taken;
        QPointF at;
    } cases[] = {
        {"a step from the one before", {0, 0}, {{0, 0}}, {300, 300}},
        {"a step from a closed one", {900, 600}, {}, {1200, 900}},
        {"the last step that fits", {2700, 2700}, {{2700, 2700}}, {3000, 3000}},
        // Past the bottom: the cascade starts again at the corner.
        {"back at the corner", {3000, 3000}, {{3000, 3000}}, {0, 0}},
        // The corner taken, and the step after it: the next free one.
        {"past the taken places", {3000, 3000}, {{0, 0}, {300, 300}, {3000, 3000}}, {600, 600}},
        // A window moved a few twips is still in the way.
        {"near a taken place", {3000, 3000}, {{90, 40}, {3000, 3000}}, {300, 300}},
        // Every place taken: the first one that is not the window before.
        {"all taken",
         {3000, 3000},
         {{0, 0},
          {300, 300},
          {600, 600},
          {900, 900},
          {1200, 1200},
          {1500, 1500},
          {1800, 1800},
          {2100, 2100},
          {2400, 2400},
          {2700, 2700},
          {3000, 3000}},
         {0, 0}},
        // A place the store holds that no window can have.
        {"beyond the area", {90000, 60000}, {}, {0, 0}},
        {"not a number", {nan, 500}, {}, {0, 800}},
        // Left of and above the area: a step in, no further.
        {"left of and above", {-300, -1000}, {}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_place::cascade_place(c.last, size, area, 300, c.taken), c.at) << c.name;
    // An area not yet measured: the step from the one before.
    EXPECT_EQ(window_place::cascade_place({900, 600}, size, {}, 300, {{900, 600}}), QPointF(1200, 900));
}

TEST(WindowPlace, ACascadingWindowLeavesTheAreaAStepBesideIt)
{
    const QSizeF area(16000, 12000);
    EXPECT_EQ(window_place::cascade_size({12000, 9000}, area, 300), QSizeF(12000, 9000));
    EXPECT_EQ(window_place::cascade_size({16000, 12000}, area, 300), QSizeF(15700, 11700));
    EXPECT_EQ(window_place::cascade_size({20000, 5000}, area, 300), QSizeF(15700, 5000));
    EXPECT_EQ(window_place::cascade_size({20000, 15000}, {}, 300), QSizeF(20000, 15000));
    // The window as large as the area gets two places: the corner, and a
    // step from it.
    const QSizeF size = window_place::cascade_size({16000, 12000}, area, 300);
    EXPECT_EQ(window_place::cascade_place({0, 0}, size, area, 300, {{0, 0}}), QPointF(300, 300));
    EXPECT_EQ(window_place::cascade_place({300, 300}, size, area, 300, {{0, 0}, {300, 300}}), QPointF(0, 0));
}

}  // namespace
