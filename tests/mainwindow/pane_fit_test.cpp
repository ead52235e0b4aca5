// The panes fitted to a window made smaller (or sized by the window manager
// before the user saw it), in twips, without widgets: the bottom panes' bars
// in proportion and at their least widths, the side pane giving way, and the
// bottom pane's height at most two fifths of the window's.

#include "mainwindow/bottom_panes.h"
#include "mainwindow/window_geometry.h"

#include <gtest/gtest.h>

namespace {

// A bottom pane of width `width` with the bars at 0, preview_left and
// assets_left and the panes at their design places.
BottomPanes panes(bool logs, bool preview, bool assets, double width, double preview_left, double assets_left)
{
    BottomPanes p;
    p.width = width;
    p.logs_shown = logs;
    p.preview_shown = preview;
    p.assets_shown = assets;
    p.preview_bar.left = preview_left;
    p.assets_bar.left = assets_left;
    return p;
}

}  // namespace

TEST(FitBottomPanes, BarsFollowTheWidthAndEveryPaneKeepsItsLeastWidth)
{
    // From one bar to the next at least: bar 256, pane 1500, margin 120.
    struct Case {
        const char* name;
        BottomPanes start;
        double new_width;
        double preview_bar, assets_bar;
        double logs_width, preview_left, preview_width, assets_left, assets_width;
    } cases[] = {
        {"half the width: the bars at half their places", panes(true, true, true, 20000, 8000, 12000), 10000, 4000,
         6000, 3640, 4256, 1624, 6256, 3624},
        {"the assets bar near the old edge is pulled in for its least width",
         panes(true, true, true, 20000, 4000, 19000), 10000, 2000, 8124, 1640, 2256, 5748, 8380, 1500},
        {"wider (before the user saw the panes): no bar moves, the last pane fills",
         panes(true, true, true, 10000, 4000, 6000), 20000, 4000, 6000, 3640, 4256, 1624, 6256, 13624},
        {"too narrow for all three: the panes on the left keep their least widths",
         panes(true, true, true, 10000, 4000, 6000), 4000, 1876, 3752, 1516, 2132, 1500, 4008, 5295},
        {"log and assets: the hidden preview bar stays", panes(true, false, true, 20000, 8000, 12000), 10000, 8000,
         6000, 5640, 5520, 4815, 6256, 3624},
        {"preview and assets: the preview bar at 0, the assets bar in proportion",
         panes(false, true, true, 20000, 3000, 12000), 10000, 0, 6000, 5055, 256, 5624, 6256, 3624},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        BottomPanes p = c.start;
        const double old_width = p.width;
        set_bottom_width(p, c.new_width);
        fit_bottom_panes(p, old_width);
        EXPECT_DOUBLE_EQ(p.logs_bar.left, 0);
        EXPECT_DOUBLE_EQ(p.preview_bar.left, c.preview_bar);
        EXPECT_DOUBLE_EQ(p.assets_bar.left, c.assets_bar);
        EXPECT_DOUBLE_EQ(p.logs.width, c.logs_width);
        EXPECT_DOUBLE_EQ(p.preview.left, c.preview_left);
        EXPECT_DOUBLE_EQ(p.preview.width, c.preview_width);
        EXPECT_DOUBLE_EQ(p.assets.left, c.assets_left);
        EXPECT_DOUBLE_EQ(p.assets.width, c.assets_width);
    }
}

TEST(FitBottomPanes, LeastWidthCountsTheShownPanes)
{
    EXPECT_DOUBLE_EQ(bottom_panes_least_width(panes(true, true, true, 0, 0, 0)), 3 * 1876);
    EXPECT_DOUBLE_EQ(bottom_panes_least_width(panes(false, true, false, 0, 0, 0)), 1876);
    EXPECT_DOUBLE_EQ(bottom_panes_least_width(panes(false, false, false, 0, 0, 0)), 0);
}

TEST(FitSidePane, GivesWayToTheCoverAreaAndThePanesDownToItsLeastWidth)
{
    struct Case {
        const char* name;
        double width, room, beside, expect;
    } cases[] = {
        {"room for both: kept", 4290, 20000, 6000, 4290},
        {"exactly room for both: kept", 4290, 10290, 6000, 4290},
        {"short of room: narrower by what the rest lacks", 6000, 10000, 6000, 4000},
        {"far short of room: at its least width", 6000, 8000, 6000, 3000},
        {"already narrower than its least width (dragged so): kept", 2500, 5000, 6000, 2500},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fit_side_pane_width(c.width, c.room, c.beside), c.expect) << c.name;
}

TEST(FitBottomHeight, AtMostTwoFifthsOfTheRoomLeavingTheCoverAreaItsLeastHeight)
{
    struct Case {
        const char* name;
        double height, room, expect;
    } cases[] = {
        {"a third of the room: kept", 3000, 9000, 3000},
        {"half the room: two fifths", 4800, 9600, 0.4 * 9600},
        {"a small room: the cover area keeps its least height", 1800, 4400, 4400 - 50 - 3000},
        {"a low room: the bottom pane keeps its least height", 2010, 3000, 1200},
        {"already lower than its least height: not raised", 900, 1000, 900},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fit_bottom_height(c.height, c.room, 50), c.expect) << c.name;
}
