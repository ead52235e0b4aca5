// The bottom pane rules in twips, without widgets: the layout of
// set_bottom_bar, the splitter drags, the preview fit and the last
// arrangement of the start-up set-up.

#include "mainwindow/bottom_panes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A bottom pane 15000 twips wide with its bars where the registry's first
// values put them (0, 4000, 7000) and the panes at their design places.
BottomPanes panes(bool logs, bool preview, bool assets, double preview_left = 4000, double assets_left = 7000)
{
    // Only the width, the shown flags and the bars' left edges are set here. The pane places (240
    // / 5055, 5520 / 4815, 10560 / 5295) come from the defaults of BottomPanes, so those numbers
    // in an expectation mean that the code left the pane alone. The height is not set either;
    // tests that depend on it set it themselves.
    BottomPanes p;
    p.width = 15000;
    p.logs_shown = logs;
    p.preview_shown = preview;
    p.assets_shown = assets;
    p.logs_bar.left = 0;
    p.preview_bar.left = preview_left;
    p.assets_bar.left = assets_left;
    return p;
}

// Filled by position in the tables below, so the order of the fields matters: the left edges of
// the three bars first, then left and width of the log, preview and assets panes. Swapping two
// fields would still compile and silently change what every row means.
struct Expect {
    double logs_bar, preview_bar, assets_bar;
    double logs_left, logs_width;
    double preview_left, preview_width;
    double assets_left, assets_width;
};

// Compares hidden panes and bars as well as shown ones, so a row also proves what must not move.
// The checks are EXPECTs, so one wrong place does not hide the others, and the trace names the
// table row that failed.
void expect_places(const BottomPanes& p, const Expect& e, const char* name)
{
    SCOPED_TRACE(name);
    EXPECT_DOUBLE_EQ(p.logs_bar.left, e.logs_bar);
    EXPECT_DOUBLE_EQ(p.preview_bar.left, e.preview_bar);
    EXPECT_DOUBLE_EQ(p.assets_bar.left, e.assets_bar);
    EXPECT_DOUBLE_EQ(p.logs.left, e.logs_left);
    EXPECT_DOUBLE_EQ(p.logs.width, e.logs_width);
    EXPECT_DOUBLE_EQ(p.preview.left, e.preview_left);
    EXPECT_DOUBLE_EQ(p.preview.width, e.preview_width);
    EXPECT_DOUBLE_EQ(p.assets.left, e.assets_left);
    EXPECT_DOUBLE_EQ(p.assets.width, e.assets_width);
}

}  // namespace

// A pane starts 256 after its bar and ends 120 before the next shown bar or the right edge. With
// all three shown, the log is 4000 - 240 - 120 = 3640 wide, the preview 7000 - 4256 - 120 = 2624
// and the assets 15000 - 7256 - 120 = 7624. The log pane starts at 240, and at 256 only when it is
// alone. A width that would come out negative is not written, so the old one stays.
TEST(BottomPaneLayout, EachCombinationOfPanesPlacesItsBarsAndPanes)
{
    // Design: log pane 240 / 5055, preview 5520 / 4815, assets 10560 / 5295.
    struct Case {
        const char* name;
        // Holds its own state for the row. With the assets bar at 4200, less than 300 after the
        // preview bar, it goes to 4256 + 300 = 4556, yet the preview keeps 4815: its width is
        // reckoned from the old place, 4200 - 4256 - 120, which is negative.
        BottomPanes start;
        Expect expect;
    } cases[] = {
        {"log only: bar at 0, pane after it, 120 before the edge",
         panes(true, false, false),
         {0, 4000, 7000, 256, 14624, 5520, 4815, 10560, 5295}},
        {"log and preview: preview ends 120 before the edge, hidden assets bar ignored",
         panes(true, true, false, 4000, 2000),
         {0, 4000, 2000, 240, 3640, 4256, 10624, 10560, 5295}},
        {"log and preview with the bars 200 apart: the preview bar goes to 300, the log pane's width "
         "would be negative and stays",
         panes(true, true, false, 200),
         {0, 300, 7000, 240, 5055, 556, 14324, 10560, 5295}},
        {"log and preview exactly 300 apart: the strict test keeps the bar",
         panes(true, true, false, 300),
         {0, 300, 7000, 240, 5055, 556, 14324, 10560, 5295}},
        {"all three", panes(true, true, true), {0, 4000, 7000, 240, 3640, 4256, 2624, 7256, 7624}},
        {"all three, assets bar within 300 of the preview bar: pushed to the preview pane's left + 300",
         panes(true, true, true, 4000, 4200),
         {0, 4000, 4556, 240, 3640, 4256, 4815, 4812, 10068}},
        {"all three, assets bar exactly 300 after: stays",
         panes(true, true, true, 4000, 4300),
         {0, 4000, 4300, 240, 3640, 4256, 4815, 4556, 10324}},
        {"log and assets too close: the assets bar goes to 300",
         panes(true, false, true, 4000, 200),
         {0, 4000, 300, 240, 5055, 5520, 4815, 556, 14324}},
        {"preview and assets: preview bar to 0, assets bar back where it stood",
         panes(false, true, true),
         {0, 0, 7000, 240, 5055, 256, 6624, 7256, 7624}},
        {"preview only", panes(false, true, false), {0, 0, 7000, 240, 5055, 256, 14624, 10560, 5295}},
        {"assets only", panes(false, false, true), {0, 4000, 0, 240, 5055, 5520, 4815, 256, 14624}},
        {"none: nothing is placed", panes(false, false, false), {0, 4000, 7000, 240, 5055, 5520, 4815, 10560, 5295}},
    };
    // The reference is not const because the layout changes the row's own start in place, and the
    // comparison then reads it from there.
    for (Case& c : cases) {
        lay_out_bottom_panes(c.start);
        expect_places(c.start, c.expect, c.name);
    }
}

TEST(BottomPaneLayout, ShowingTheLogAfterThePreviewAloneMovesThePreviewBarTo300)
{
    BottomPanes p = panes(false, true, false);
    lay_out_bottom_panes(p);
    // The second half rests on this place: a preview bar left at 0 is closer than 300 to the log
    // bar, which is what makes the next layout push it. An ASSERT stops the test here if that no
    // longer holds.
    ASSERT_EQ(p.preview_bar.left, 0);
    p.logs_shown = true;
    lay_out_bottom_panes(p);
    EXPECT_EQ(p.preview_bar.left, 300);
    // 300 - 240 - 120 is below zero: the log pane keeps its width.
    EXPECT_EQ(p.logs.width, 5055);
}

TEST(BottomPaneLayout, OnlyTheLogAloneMovesTheLogBar)
{
    BottomPanes p = panes(true, true, true);
    // A place the layout would not choose itself, so the test can tell a bar left alone from one
    // set to 0. With other panes shown the log pane stays at 240 and does not follow its bar;
    // alone, the bar goes to 0 and the pane to 0 + 256.
    p.logs_bar.left = 1000;
    lay_out_bottom_panes(p);
    EXPECT_EQ(p.logs_bar.left, 1000);
    EXPECT_EQ(p.logs.left, 240);
    p.preview_shown = p.assets_shown = false;
    lay_out_bottom_panes(p);
    EXPECT_EQ(p.logs_bar.left, 0);
    EXPECT_EQ(p.logs.left, 256);
}

TEST(BottomPaneDrag, PaneBarDragsFollowTheirTable)
{
    using Drag = std::function<void(BottomPanes&)>;
    // The argument is a distance from the bar's present place, not a new position: 1000 takes the
    // preview bar from 4000 to 5000.
    auto preview = [](double x) -> Drag { return [x](BottomPanes& p) { drag_preview_bar(p, x); }; };
    auto assets = [](double x) -> Drag { return [x](BottomPanes& p) { drag_assets_bar(p, x); }; };
    // What a refused drag must leave behind: the starting bars and the default panes, with no
    // width adjusted on the way.
    const Expect untouched3{0, 4000, 7000, 240, 5055, 5520, 4815, 10560, 5295};
    // Unlike the layout, a drag leaves no gap of 120: with the bar at 5000 the log is 5000 - 240 =
    // 4760 wide and the preview 15000 - 5256 = 9744. Bars that come too close are set 300 apart,
    // which leaves the pane between them 300 - 256 = 44. When the assets bar goes to 4200 it
    // pushes the preview bar to 3900, but the log width is 4000 - 240 = 3760, from the place
    // before the push.
    struct Case {
        const char* name;
        BottomPanes start;
        Drag drag;
        // Hidden panes can change too: in the row that takes the assets bar to 557 the log is not
        // shown, yet its width becomes 3760.
        Expect expect;
    } cases[] = {
        {"preview bar beside the log: follows, panes reach the bar and the edge",
         panes(true, true, false),
         preview(1000),
         {0, 5000, 7000, 240, 4760, 5256, 9744, 10560, 5295}},
        {"preview bar to 301 moves",
         panes(true, true, false),
         preview(-3699),
         {0, 301, 7000, 240, 61, 557, 14443, 10560, 5295}},
        {"preview bar to 300 is refused", panes(true, true, false), preview(-3700), untouched3},
        {"preview bar to W - 300 is refused", panes(true, true, false), preview(10700), untouched3},
        {"preview bar alone stays at the left edge",
         panes(false, true, false),
         preview(2000),
         {0, 0, 7000, 240, 5055, 5520, 4815, 10560, 5295}},
        {"preview bar beside the assets, no log: does not move", panes(false, true, true), preview(2000), untouched3},
        {"preview bar among three, far from the assets bar",
         panes(true, true, true),
         preview(1000),
         {0, 5000, 7000, 240, 4760, 5256, 1744, 10560, 5295}},
        {"preview bar among three within 256 of the assets bar pushes it to + 300",
         panes(true, true, true),
         preview(2900),
         {0, 6900, 7200, 240, 6660, 7156, 44, 7456, 7544}},
        {"preview bar among three to W - 556 is refused", panes(true, true, true), preview(10444), untouched3},
        {"assets bar alone stays at the left edge",
         panes(false, false, true),
         assets(-3000),
         {0, 4000, 0, 240, 5055, 5520, 4815, 10560, 5295}},
        {"assets bar beside the log",
         panes(true, false, true),
         assets(-1000),
         {0, 4000, 6000, 240, 5760, 5520, 4815, 6256, 8744}},
        {"assets bar beside the log to 300 is refused", panes(true, false, true), assets(-6700), untouched3},
        {"assets bar within 256 of the preview bar pushes it to - 300; the log follows the old place",
         panes(true, true, true),
         assets(-2800),
         {0, 3900, 4200, 240, 3760, 4156, 44, 4456, 10544}},
        {"assets bar to 556 is refused", panes(false, true, true), assets(-6444), untouched3},
        {"assets bar to 557 pushes the preview bar to 257",
         panes(false, true, true),
         assets(-6443),
         {0, 257, 557, 240, 3760, 513, 44, 813, 14187}},
        {"assets bar to W - 300 is refused", panes(true, true, true), assets(7700), untouched3},
    };
    for (Case& c : cases) {
        c.drag(c.start);
        expect_places(c.start, c.expect, c.name);
    }
}

// Every bar and pane reaches the bottom pane's lower edge, which is the
// window's bottom edge: no band of the bottom pane shows under the lists.
TEST(BottomPaneDrag, HorizontalSplitterSetsEveryHeightAndRefusesNegativeOnes)
{
    struct Case {
        const char* name;
        // Positive is downwards and makes the pane lower: 2000 - (-500) = 2500. A drag of 2500
        // would give -500, so the height of 2000 stays, but the bars, panes and grip are still set
        // from it.
        double y;
        double bottom, bars, logs, preview, assets, grip;
    } cases[] = {
        {"up by 500: every pane as high as the bottom pane", -500, 2500, 2500, 2500, 2500, 2500, 2365},
        {"down by 2500: the bottom pane keeps its height, the rest follow it", 2500, 2000, 2000, 2000, 2000, 2000,
         1865},
        {"down to 50: every pane 50 high", 1950, 50, 50, 50, 50, 50, -85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BottomPanes p = panes(true, true, true);
        // Needed before the drag, which works from the present height. The expected grip is the
        // resulting height less 135, and may go below zero: 50 - 135 = -85.
        p.height = 2000;
        drag_bottom_splitter(p, c.y);
        EXPECT_EQ(p.height, c.bottom);
        EXPECT_EQ(p.logs_bar.height, c.bars);
        EXPECT_EQ(p.preview_bar.height, c.bars);
        EXPECT_EQ(p.assets_bar.height, c.bars);
        EXPECT_EQ(p.logs.height, c.logs);
        EXPECT_EQ(p.preview.height, c.preview);
        EXPECT_EQ(p.assets.height, c.assets);
        EXPECT_EQ(p.grip_bottom, c.grip);
    }
}

// The new width is the old one less the distance dragged. Zero is still accepted; 3000 - 3001 = -1
// is not, and the old width comes back.
TEST(BottomPaneDrag, SideSplitterHasNoBoundButZero)
{
    EXPECT_EQ(drag_side_splitter(3000, -500), 3500);
    EXPECT_EQ(drag_side_splitter(3000, 1000), 2000);  // below the start-up minimum of 3000
    EXPECT_EQ(drag_side_splitter(3000, 3000), 0);
    EXPECT_EQ(drag_side_splitter(3000, 3001), 3000);
}

TEST(BottomPaneResize, RestoredHeightGivesEveryPaneTheFullHeight)
{
    // Taller and lower than the design height of the panes (2295), and the
    // height the bottom pane has already.
    for (double height : {3105.0, 2000.0, 2010.0}) {
        SCOPED_TRACE(height);
        BottomPanes p = panes(true, true, true);
        p.logs_shown = false;  // hidden panes are sized too
        set_bottom_height(p, height);
        for (const TwipsRect* r : {&p.logs_bar, &p.logs, &p.preview_bar, &p.preview, &p.assets_bar, &p.assets})
            EXPECT_EQ(r->height, height);
        EXPECT_EQ(p.grip_bottom, height - 135);
    }
    BottomPanes p = panes(true, true, true);
    // An accepted height first, so that the refused one has a known value to leave in place, in
    // the pane itself and in the panes inside it.
    set_bottom_height(p, 2000);
    set_bottom_height(p, -1);  // refused
    EXPECT_EQ(p.height, 2000);
    EXPECT_EQ(p.assets.height, 2000);
    // A new width moves nothing.
    set_bottom_width(p, 9000);
    EXPECT_EQ(p.preview.left, 5520);
    EXPECT_EQ(p.assets.width, 5295);
}

// The box keeps its proportions and is centred along the side it does not fill. A 1000 x 500 box
// in a 2000 x 4000 pane becomes 2000 x 1000, with its top at (4000 - 1000) / 2 = 1500.
TEST(BottomPaneResize, PreviewBoxFitSpansTheFullWidthOrHeightCentred)
{
    struct Case {
        const char* name;
        TwipsRect pane, box;
        TwipsRect expect_box;
    } cases[] = {
        {"pane wider than the box's proportions: full height",
         {0, 0, 4000, 2000},
         {0, 0, 1000, 1000},
         {1000, 0, 2000, 2000}},
        {"pane taller than the box's proportions: full width",
         {0, 0, 2000, 4000},
         {0, 0, 1000, 500},
         {0, 1500, 2000, 1000}},
        {"pane of zero width: box left as it was", {0, 0, 0, 2000}, {10, 20, 1000, 500}, {10, 20, 1000, 500}},
        {"box of zero height: left as it was", {0, 0, 4000, 2000}, {10, 20, 1000, 0}, {10, 20, 1000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BottomPanes p;
        p.preview = c.pane;
        p.cover_preview = c.box;
        fit_preview_box(p);
        EXPECT_EQ(p.cover_preview, c.expect_box);
        // Leaves out the two rows where nothing can be fitted. In the others the image fills the
        // box and is placed relative to it, hence 0, 0 even where the box itself is moved.
        if (c.expect_box.width > 0 && c.expect_box.height > 0 && c.pane.width > 0) {
            EXPECT_EQ(p.image, (TwipsRect{0, 0, c.expect_box.width, c.expect_box.height}));
        }
    }
}

// Widths here have no gap of 120, as in the drags: the log gets 4000 - 240 = 3760. With the bars
// far apart the assets pane keeps its default place; it is set only when its bar is pushed, from
// 4100 to 4300, giving 4556 and 15000 - 4556 = 10444.
TEST(BottomPaneSetup, LastArrangementFollowsTheLogAndAssetsFlags)
{
    struct Case {
        const char* name;
        bool logging, assets;
        double preview_left, assets_left;
        Expect expect;
    } cases[] = {
        {"neither: preview bar to 0", false, false, 4000, 7000, {0, 0, 7000, 240, 5055, 5520, 4815, 10560, 5295}},
        {"log without assets: preview pane to the right edge",
         true,
         false,
         4000,
         7000,
         {0, 4000, 7000, 240, 3760, 4256, 10744, 10560, 5295}},
        {"log and assets far apart", true, true, 4000, 7000, {0, 4000, 7000, 240, 3760, 4256, 2744, 10560, 5295}},
        {"log and assets within 256: assets bar pushed",
         true,
         true,
         4000,
         4100,
         {0, 4000, 4300, 240, 3760, 4256, 44, 4556, 10444}},
        {"assets without log: nothing", false, true, 4000, 7000, {0, 4000, 7000, 240, 5055, 5520, 4815, 10560, 5295}},
    };
    for (const Case& c : cases) {
        // The preview is shown in every row; only the log and assets flags vary, and the same two
        // values go to the call below so that state and arguments agree.
        BottomPanes p = panes(c.logging, true, c.assets, c.preview_left, c.assets_left);
        arrange_bottom_after_setup(p, c.logging, c.assets);
        expect_places(p, c.expect, c.name);
    }
}
