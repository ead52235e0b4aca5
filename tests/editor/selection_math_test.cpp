// The select, move and crop tools' numbers and those of Paste and Select
// All: rubber bands, clicks, lifted rectangles, moves at several zooms.

#include "editor/tools/selection_math.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

// Checks the arithmetic that turns pointer positions into marquees, lifted and cropped rectangles,
// paste positions and moved selections. Anchors and pointers go in as picture pixels; marquees
// come out in view pixels, which are picture pixels times zoom / 100. Lifting and cropping divide
// a marquee back by the zoom and round to whole picture pixels. The 200 % select and crop tests
// chain these steps by handing a rubber_band result on to lift or crop_rect, while the others feed
// one function with fixed rows.
class SelectionMath : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// Both ends are scaled by 2 and the pointer's end is held to the view. For (80, 50) to (130, 90)
// the far corner would be (260, 180); held to (200, 120), it leaves 40 x 20 from (160, 100). The
// anchor keeps its fraction, so 10.5 starts the band at 21.
TEST_F(SelectionMath, RubberBandAnyDirectionAndKeptInTheView)
{
    const QSize view(200, 120);  // a 100 x 60 picture at 200 %
    const struct {
        const char* what;
        QPointF anchor;
        QPoint pointer;
        QRectF band;
    } rows[] = {
        {"down right", {10, 5}, {30, 20}, {20, 10, 40, 30}},
        {"up left", {30, 20}, {10, 5}, {20, 10, 40, 30}},
        {"up right", {10, 20}, {30, 5}, {20, 10, 40, 30}},
        {"down left", {30, 5}, {10, 20}, {20, 10, 40, 30}},
        {"fractional anchor", {10.5, 5.5}, {30, 20}, {21, 11, 39, 29}},
        {"past the right and bottom", {80, 50}, {130, 90}, {160, 100, 40, 20}},
        {"past the left and top", {20, 10}, {-15, -8}, {0, 0, 40, 20}},
        {"no movement", {10, 5}, {10, 5}, {20, 10, 0, 0}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(selection_math::rubber_band(r.anchor, r.pointer, 200, view), r.band) << r.what;
}

TEST_F(SelectionMath, SelectReleaseWithinOnePixelIsAClick)
{
    const struct {
        QPointF anchor;
        QPoint pointer;
        bool click;
    } rows[] = {
        {{10, 10}, {10, 10}, true},    {{10, 10}, {11, 10}, true},  {{10, 10}, {9, 11}, true},
        {{10, 10}, {11, 11}, true},    {{10, 10}, {9, 9}, true},    {{10, 10}, {12, 10}, false},
        {{10, 10}, {10, 8}, false},    {{10, 10}, {12, 12}, false}, {{10.4, 10}, {12, 10}, false},
        {{10.5, 9.5}, {10, 10}, true},  // rounds onto the pointer's pixel
        {{12.5, 10}, {11, 10}, false},  // 1.5 away though it rounds to 12
    };
    for (const auto& r : rows)
        EXPECT_EQ(selection_math::select_is_click(r.anchor, r.pointer), r.click)
            << r.anchor.x() << ", " << r.anchor.y() << " to " << r.pointer.x() << ", " << r.pointer.y();
}

// Not the opposite of the click rule above: both axes must pass one pixel. A release 30 pixels
// along x and none along y is no click for select, yet crop does not count it as dragged either,
// since the area would have no height.
TEST_F(SelectionMath, CropReleaseCountsAsDraggedPastOnePixelOnBothAxes)
{
    const struct {
        QPointF anchor;
        QPoint pointer;
        bool dragged;
    } rows[] = {
        {{10, 10}, {11, 11}, false},   {{10, 10}, {9, 9}, false},   {{10, 10}, {10, 10}, false},
        {{10, 10}, {12, 12}, true},    {{10, 10}, {8, 8}, true},    {{10.5, 10}, {12, 12}, true},
        {{10, 10}, {8, 12}, true},     {{10, 10}, {40, 10}, false},  // a line along x
        {{10, 10}, {10, 40}, false},                                 // a line along y
        {{10, 10}, {40, 11}, false},                                 // one pixel high
        {{10, 10}, {8, 11}, false},    {{10, 10}, {12, 10}, false}, {{10, 10}, {10, 8}, false},
        {{10.5, 10}, {12, 10}, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(selection_math::crop_is_dragged(r.anchor, r.pointer), r.dragged)
            << r.anchor.x() << ", " << r.anchor.y() << " to " << r.pointer.x() << ", " << r.pointer.y();
}

TEST_F(SelectionMath, SelectAt200Percent)
{
    const QRectF marquee = selection_math::rubber_band(QPointF(10, 5), QPoint(30, 20), 200, QSize(400, 300));
    EXPECT_EQ(marquee, QRectF(20, 10, 40, 30));
    const selection_math::Lifted lifted = selection_math::lift(marquee, 200, QPointF(10, 5));
    EXPECT_EQ(lifted.picture, QRect(10, 5, 20, 15));
    EXPECT_EQ(lifted.rest, QPoint(20, 10));
    // The press is kept relative to the lifted rectangle's corner in picture pixels. This drag
    // began at that corner, (10, 5), so the offset is zero.
    EXPECT_EQ(lifted.press, QPointF(0, 0));
}

TEST_F(SelectionMath, LiftRoundsToWholePixels)
{
    // At 300 % a marquee from view (10, 20), 31 x 14: picture 3.33, 6.67,
    // 10.33 x 4.67, rounded; its resting place rounded in view pixels.
    const auto lifted = selection_math::lift(QRectF(10.5, 20, 31, 14), 300, QPointF(5, 7));
    // 10.5 / 3 is 3.5 and goes to 4; 20 / 3 goes to 7, 31 / 3 to 10 and 14 / 3 to 5. Position and
    // size are rounded separately.
    EXPECT_EQ(lifted.picture, QRect(4, 7, 10, 5));
    // A half goes to the even number here: 10.5 becomes 10, not 11.
    EXPECT_EQ(lifted.rest, QPoint(10, 20));
    // The offset is taken from the unrounded corner 3.5, giving 1.5. Taken from the rounded corner
    // 4 it would be 1.
    EXPECT_DOUBLE_EQ(lifted.press.x(), 5 - 3.5);
}

TEST_F(SelectionMath, SelectAllIsThePictureAtEveryZoom)
{
    // The view's size is the picture's x zoom / 100 rounded; divided back it
    // misses a column or adds some past the picture.
    const struct {
        QSize picture;
        double zoom;
    } rows[] = {
        {{400, 300}, 50}, {{401, 301}, 50}, {{401, 301}, 10},  {{401, 301}, 30},  {{401, 301}, 66},  {{105, 100}, 30},
        {{105, 100}, 10}, {{105, 100}, 66}, {{105, 100}, 150}, {{400, 300}, 200}, {{105, 100}, 300}, {{1, 1}, 10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.picture.width() << " x " << r.picture.height() << " at " << r.zoom);
        const auto all = selection_math::select_all(r.picture, r.zoom, QPointF(30, 40));
        EXPECT_EQ(all.lifted.picture, QRect(QPoint(0, 0), r.picture));
        EXPECT_EQ(all.lifted.rest, QPoint(0, 0));
        EXPECT_EQ(all.lifted.press, QPointF(30, 40));
        const double z = r.zoom / 100;
        // The marquee is not rounded to the view's size: 105 x 100 at 30 % gives 31.5 x 30.
        EXPECT_EQ(all.marquee, QRectF(0, 0, r.picture.width() * z, r.picture.height() * z));
    }
}

// Only the part past the edge is cut and the corner stays put: 50 + 57 reaches 107, so the width
// drops by 2 to 55.
TEST_F(SelectionMath, OnPictureKeepsTheRectangleInsideThePicture)
{
    const QSize picture(105, 100);
    const struct {
        const char* what;
        QRect r;
        QRect kept;
    } rows[] = {
        {"inside", {10, 10, 20, 20}, {10, 10, 20, 20}},
        {"two columns past the right", {50, 50, 57, 50}, {50, 50, 55, 50}},
        {"past the bottom", {0, 90, 10, 20}, {0, 90, 10, 10}},
        {"the whole picture and more", {0, 0, 107, 101}, {0, 0, 105, 100}},
        {"wholly outside", {110, 0, 5, 5}, {}},
        {"no height", {10, 10, 30, 0}, {}},
    };
    for (const auto& r : rows) {
        const QRect kept = selection_math::on_picture(r.r, picture);
        // Emptiness is compared first, and the coordinates only for rows that keep something, so
        // an empty result may have any position.
        EXPECT_EQ(kept.isEmpty(), r.kept.isEmpty()) << r.what;
        if (!r.kept.isEmpty()) {
            EXPECT_EQ(kept, r.kept) << r.what;
        }
    }
}

// The scroll position is in view pixels and becomes the marquee's corner as it is; the selection's
// corner is that divided by the zoom. At 50 % a scroll of (10, 6) puts the selection at (20, 12),
// while the 30 x 20 picture gets a 15 x 10 marquee.
TEST_F(SelectionMath, PasteLandsAtTheVisibleCorner)
{
    const struct {
        const char* what;
        QPointF scroll;
        QSize picture;
        double zoom;
        QRectF marquee;
        QRect selection;
    } rows[] = {
        {"unscrolled", {0, 0}, {30, 20}, 100, {0, 0, 30, 20}, {0, 0, 30, 20}},
        {"scrolled at 200 %", {120, 40}, {30, 20}, 200, {120, 40, 60, 40}, {60, 20, 30, 20}},
        {"at 50 %", {10, 6}, {30, 20}, 50, {10, 6, 15, 10}, {20, 12, 30, 20}},
    };
    for (const auto& r : rows) {
        const auto pasted = selection_math::paste_at(r.scroll, r.picture, r.zoom, QPointF());
        EXPECT_EQ(pasted.marquee, r.marquee) << r.what;
        EXPECT_EQ(pasted.lifted.picture, r.selection) << r.what;
        EXPECT_EQ(pasted.lifted.rest, r.marquee.topLeft().toPoint()) << r.what;
    }
}

TEST_F(SelectionMath, MoveFollowsThePointerAtEachZoom)
{
    // The selection lay at picture (20, 10) at the press; a drag from
    // picture (50, 50) to (60, 55) takes it 10 right and 5 down at every
    // zoom, and the marquee lies on it.
    const struct {
        double zoom;
        QPointF marquee;
    } rows[] = {
        {100, {30, 15}}, {200, {60, 30}},   {150, {45, 22.5}}, {60, {18, 9}},
        {50, {15, 7.5}}, {250, {75, 37.5}}, {10, {3, 1.5}},
    };
    for (const auto& r : rows) {
        // The pointer's travel, (10, 5), is added to the selection's corner at the press, (20,
        // 10), and the marquee is the result times zoom / 100. At 150 % that is (45, 22.5), so the
        // marquee may lie on half view pixels while the selection stays whole.
        const auto moved = selection_math::move_drag(QPointF(50, 50), QPoint(60, 55), r.zoom, QPoint(20, 10));
        EXPECT_EQ(moved.selection, QPoint(30, 15)) << r.zoom;
        EXPECT_DOUBLE_EQ(moved.marquee.x(), r.marquee.x()) << r.zoom;
        EXPECT_DOUBLE_EQ(moved.marquee.y(), r.marquee.y()) << r.zoom;
    }
    // Without pointer travel nothing moves, from a fractional anchor too.
    const auto still = selection_math::move_drag(QPointF(50.4, 49.6), QPoint(50, 50), 100, QPoint(20, 10));
    EXPECT_EQ(still.selection, QPoint(20, 10));
    // The marquee shows whether the anchor's fraction leaks in: a travel of 50 - 50.4 would put it
    // at 19.6 instead of 20.
    EXPECT_EQ(still.marquee, QPointF(20, 10));
}

TEST_F(SelectionMath, CropAt200Percent)
{
    // A drag over 100 x 60 view pixels of a larger picture at 200 %.
    const QRectF area = selection_math::rubber_band(QPointF(10, 10), QPoint(60, 40), 200, QSize(400, 400));
    EXPECT_EQ(area, QRectF(20, 20, 100, 60));
    EXPECT_EQ(selection_math::crop_rect(area, 200), QRect(10, 10, 50, 30));
    // A rectangle dragged past the picture's edge keeps inside it.
    const QRectF cut = selection_math::rubber_band(QPointF(90, 50), QPoint(300, 300), 200, QSize(200, 120));
    // The 200 x 120 view stops the band at its corner, leaving 20 x 20 view pixels from (180,
    // 100). Halved, that is the picture's last 10 x 10 pixels, so crop_rect needs no picture size
    // to stay inside.
    EXPECT_EQ(selection_math::crop_rect(cut, 200), QRect(90, 50, 10, 10));
}

}  // namespace
