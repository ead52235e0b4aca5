// The main window's other layout rules in twips, without widgets.

#include "mainwindow/window_geometry.h"

#include <gtest/gtest.h>

// The sizes follow from the pane's own: 4290 - 300 = 3990 for the controls' width, 6720 - 375 =
// 6345 for the top of download, 6720 - 2400 = 4320 for the covers' height. The files start 1920
// beyond the folders' height: 1638 + 1920 = 3558.
TEST(SidePaneLayout, Pane4290By6720PlacesEveryControl)
{
    SidePane s;
    lay_out_side_pane(s, 4290, 6720);
    EXPECT_EQ(s.control_width, 3990);
    EXPECT_EQ(s.line_x2, 4290);
    EXPECT_EQ(s.download.top, 6345);
    EXPECT_EQ(s.covers.height, 4320);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so a rounding error in the layout's
    // arithmetic does not fail the test.
    EXPECT_DOUBLE_EQ(s.folders.height, 1638);
    EXPECT_DOUBLE_EQ(s.files.top, 3558);
    EXPECT_DOUBLE_EQ(s.files.height, 2667);
}

// A size that comes out negative leaves its field as a fresh SidePane holds it, while the other
// fields still get their new values. The expected numbers therefore mix values computed from 200
// by 1000 with untouched initial ones.
TEST(SidePaneLayout, NegativeSizesOfATinyPaneAreSkippedOneByOne)
{
    SidePane s;
    lay_out_side_pane(s, 200, 1000);
    EXPECT_EQ(s.control_width, 4000);  // 200 - 300 skipped
    EXPECT_EQ(s.line_x2, 200);
    EXPECT_EQ(s.download.top, 625);     // a top may be anywhere
    EXPECT_EQ(s.covers.height, 4215);   // 1000 - 2400 skipped
    EXPECT_EQ(s.folders.height, 1890);  // negative, skipped
    // 1890 + 1920 = 3810, the same distance as in the larger pane; the top must not be computed
    // from the negative height that was skipped.
    EXPECT_EQ(s.files.top, 3810);       // from the kept folder height
    EXPECT_EQ(s.files.height, 2235);    // negative, skipped
}

// The side on which the box fills the pane is kept and the other follows from the image, then is
// centred even where it exceeds the pane. In the first case the width becomes 2000 * 200 / 100 =
// 4000 and the left (3000 - 4000) / 2 = -500; in the second the height becomes 3000 * 100 / 400 =
// 750 and the top (2000 - 750) / 2 = 625.
TEST(PreviewOfAnImage, BoxTakesTheImageProportionsCentredUnclamped)
{
    struct Case {
        const char* name;
        TwipsRect box;
        double pane_w, pane_h;
        int image_w, image_h;
        // Empty where the image side to divide by is zero, so no proportion exists.
        std::optional<TwipsRect> expect;
    } cases[] = {
        {"box spans the full height: an image twice as wide makes it twice the height, wider than the pane",
         {0, 0, 2000, 2000},
         3000,
         2000,
         200,
         100,
         TwipsRect{-500, 0, 4000, 2000}},
        {"box spans the full width: the height follows",
         {0, 0, 3000, 1000},
         3000,
         2000,
         400,
         100,
         TwipsRect{0, 625, 3000, 750}},
        {"image of zero height with a full-height box: no preview",
         {0, 0, 2000, 2000},
         3000,
         2000,
         100,
         0,
         std::nullopt},
        {"image of zero width with a full-width box: no preview", {0, 0, 3000, 1000}, 3000, 2000, 0, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preview_box_for_image(c.box, c.pane_w, c.pane_h, c.image_w, c.image_h), c.expect);
    }
}

// The left is the larger of the window's width less the box's 205 and the end of the option bar:
// 400 - 205 = 195 gives way to 300, while 600 - 205 = 395 stands. Without an option bar the right
// end alone decides.
TEST(MainWindowResize, CoordinatesBoxStandsAtTheRightEndOrBehindTheOptionBar)
{
    EXPECT_EQ(coords_box_left(400, 205, 300.0), 300);
    EXPECT_EQ(coords_box_left(600, 205, 300.0), 395);
    EXPECT_EQ(coords_box_left(600, 205, std::nullopt), 395);
    // Rounded half to even.
    EXPECT_EQ(coords_box_left(400, 205, 300.5), 300);
    // 301.5 goes up to the even 302 where 300.5 went down to 300; the pair tells this rounding
    // from both plain half-up and truncation.
    EXPECT_EQ(coords_box_left(400, 205, 301.5), 302);
}

// Width and height are judged apart, each by its own exact value: 1680 wide becomes 9000 even
// beside a height of 9000, and 405 high becomes 8000 even beside a width of 12000. One twip more
// on either side is left alone.
TEST(MainWindowResize, OnlyExactly1680By405IsReset)
{
    struct Case {
        double w, h, expect_w, expect_h;
    } cases[] = {
        {1680, 405, 9000, 8000},
        {1681, 406, 1681, 406},
        {1680, 9000, 9000, 9000},
        {12000, 405, 12000, 8000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reset_window_width(c.w), c.expect_w) << c.w;
        EXPECT_EQ(reset_window_height(c.h), c.expect_h) << c.h;
    }
}

// A width of exactly 0 is still a result; one twip less would be negative and gives no width at
// all.
TEST(MainWindowResize, StatusPanelIsTheWindowLess3000)
{
    EXPECT_EQ(status_panel_width(15240), 12240);
    EXPECT_EQ(status_panel_width(3000), 0);
    EXPECT_EQ(status_panel_width(2999), std::nullopt);
}

// A bar's place is replaced only when the panes it lies between are shown, so the same 0 is kept
// in one case and raised in another. With the window at 15000, the preview bar goes to 40%, 6000,
// and the assets bar to 60%, 9000. The bottom height jumps from 300 to 2010, yet 500 stays: the
// replacement is larger than the smallest height accepted.
TEST(PaneMinimums, RestoredSizesGetTheirMinimumsByTheFlags)
{
    struct Case {
        const char* name;
        PaneSizes in;
        bool logging, preview, assets;
        PaneSizes expect;
    } cases[] = {
        {"missing side pane width becomes 3000",
         {0, 4000, 7000, 2000, 0},
         true,
         true,
         true,
         {0, 4000, 7000, 2000, 3000}},
        {"side pane 2999 becomes 3000, also with no pane shown",
         {0, 4000, 7000, 2000, 2999},
         false,
         false,
         false,
         {0, 4000, 7000, 2000, 3000}},
        {"side pane 5000 stays", {0, 4000, 7000, 2000, 5000}, true, true, true, {0, 4000, 7000, 2000, 5000}},
        {"bottom 300 becomes 2010 when a pane shows",
         {0, 4000, 7000, 300, 3000},
         false,
         false,
         true,
         {0, 4000, 7000, 2010, 3000}},
        {"bottom 300 stays with all three hidden",
         {0, 4000, 7000, 300, 3000},
         false,
         false,
         false,
         {0, 4000, 7000, 300, 3000}},
        {"bottom 500 stays", {0, 4000, 7000, 500, 3000}, true, false, false, {0, 4000, 7000, 500, 3000}},
        {"preview bar 0 with log and preview: 40% of the window",
         {0, 0, 7000, 2000, 3000},
         true,
         true,
         false,
         {0, 6000, 7000, 2000, 3000}},
        {"preview bar 0 with the preview alone stays",
         {0, 0, 7000, 2000, 3000},
         false,
         true,
         false,
         {0, 0, 7000, 2000, 3000}},
        {"assets bar 0 alone stays", {0, 4000, 0, 2000, 3000}, false, false, true, {0, 4000, 0, 2000, 3000}},
        {"assets bar 0 with the preview: 60% of the window",
         {0, 4000, 0, 2000, 3000},
         false,
         true,
         true,
         {0, 4000, 9000, 2000, 3000}},
        {"assets bar 999 with the log: 60%",
         {0, 4000, 999, 2000, 3000},
         true,
         false,
         true,
         {0, 4000, 9000, 2000, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The minimums are applied in place, so each case works on a copy of its input.
        PaneSizes s = c.in;
        apply_pane_minimums(s, c.logging, c.preview, c.assets, 15000);
        EXPECT_EQ(s.logs_left, c.expect.logs_left);
        EXPECT_EQ(s.preview_left, c.expect.preview_left);
        EXPECT_EQ(s.assets_left, c.expect.assets_left);
        EXPECT_EQ(s.bottom_height, c.expect.bottom_height);
        EXPECT_EQ(s.dlbar_width, c.expect.dlbar_width);
    }
}
