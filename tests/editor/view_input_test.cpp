// The pointer on an image view without the window: what the painting engine
// receives for a stroke, the read-outs, the undo copy, the move tool's test
// against the selection's outline, the magnifier's direction and the
// eyedropper's reading.

#include "editor/image_doc.h"
#include "editor/paint_engine.h"
#include "editor/tool_state.h"
#include "editor/tools/view_input.h"
#include "support/engine_calls.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

using view_input::Button;
using view_input::Pointer;

// Drives the pointer handlers press, move, release and key straight on an ImageDoc and checks
// three things: the values they return, the fields they leave in the document, and the calls the
// engine log holds. The document carries a gesture from one handler to the next: a press marks the
// button as held and stores the start pixel, moves draw or measure while that holds, and the
// release ends it. Most tests are tables of cases, so anything an earlier row leaves in the
// document, the log or current_tool has to be set anew. The fixture resets the program-wide state
// before and after each test.
constexpr int k_pen = 4;

class ViewInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        // A QImage made from a size holds undefined pixels, so the fill has to follow before any
        // test compares pictures or reads a colour. The 200 x 100 size also sets the edges that
        // the eyedropper cases probe.
        doc.picture = QImage(200, 100, QImage::Format_RGB32);
        doc.picture.fill(Qt::white);
    }
    void TearDown() override { reset_program_state(); }

    ImageDoc doc;
};

TEST_F(ViewInput, StrokeHandsPressDragsAndReleaseToTheEngine)
{
    // Expected pixels are view * 100 / zoom - 0.5, with halves going to the even neighbour. At 100
    // %, view 11 gives 10.5 and so 10, while 12 gives 11.5 and so 12. At 200 %, view 10 gives 4.5
    // and so 4, and 41 gives exactly 20. The last field of a call is true for the press and both
    // drags and false for the release, which is how the engine learns that the stroke has ended.
    const struct {
        double zoom;
        QPointF points[4];  // press, two drags, release
        paint::ToolCall calls[4];
    } rows[] = {
        {100,
         {{10, 11}, {12, 13}, {21, 20}, {30, 30}},
         {{10, 10, 100, true}, {12, 12, 100, true}, {20, 20, 100, true}, {30, 30, 100, false}}},
        {200,
         {{1, 2}, {3, 4}, {10, 11}, {41, 41}},
         {{0, 0, 200, true}, {1, 2, 200, true}, {4, 5, 200, true}, {20, 20, 200, false}}},
    };
    for (const auto& r : rows) {
        // The log has to start empty for each zoom, since the count below expects the four calls
        // of this stroke alone.
        engine_calls::watch();
        doc.zoom = r.zoom;
        EXPECT_TRUE(view_input::press(doc, Button::left, r.points[0], k_pen).stroke);
        EXPECT_TRUE(doc.button_held);
        view_input::move(doc, r.points[1], k_pen, k_pen);
        view_input::move(doc, r.points[2], k_pen, k_pen);
        view_input::release(doc, Button::left, r.points[3], k_pen);
        EXPECT_FALSE(doc.button_held);
        const std::vector<paint::ToolCall>& calls = engine_calls::tool_calls();
        // Stops the test on a wrong count, because the loop below would otherwise index past the
        // end of the recorded calls.
        ASSERT_EQ(calls.size(), 4U) << r.zoom;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(calls[i], r.calls[i]) << "call " << i << " at " << r.zoom << " %";
        // The start is kept as a picture pixel and is not moved by the drags, whereas zoom_x takes
        // the raw view position of the release: at 200 % that is start 0 and zoom_x 41.
        EXPECT_EQ(doc.start_x, r.calls[0].x);
        EXPECT_EQ(doc.start_y, r.calls[0].y);
        EXPECT_EQ(doc.zoom_x, r.points[3].x());
    }
}

TEST_F(ViewInput, MovesWithoutAPressReachNoEngine)
{
    view_input::move(doc, {5, 5}, k_pen, k_pen);
    const view_input::MoveResult m = view_input::move(doc, {6, 6}, k_pen, k_pen);
    EXPECT_TRUE(engine_calls::tool_calls().empty());
    EXPECT_FALSE(m.area.has_value());
    EXPECT_FALSE(doc.zoom_x.has_value());
}

TEST_F(ViewInput, OtherButtonsStartNoStrokeAndTheirReleaseChangesNothing)
{
    for (Button b : {Button::right, Button::middle}) {
        ImageDoc d;
        d.picture = doc.picture;
        // Set beforehand so that the check after the press shows the flag being cleared, not
        // merely left alone.
        d.button_held = true;
        EXPECT_FALSE(view_input::press(d, b, {10, 10}, k_pen).stroke);
        EXPECT_FALSE(d.button_held);
        EXPECT_TRUE(d.undo.isNull());
        view_input::release(d, b, {10, 10}, k_pen);
        EXPECT_FALSE(d.dirty);
    }
    EXPECT_TRUE(engine_calls::tool_calls().empty());
}

// The picture counts as changed when a stroke drew on it, and only then:
// a click that only looks leaves it as it was.
TEST_F(ViewInput, OnlyAStrokeThatDrawsMarksThePictureChanged)
{
    const struct {
        const char* name;
        std::int16_t tool;
        bool changed;
    } cases[] = {
        {"a dot of the pen", tool_id::pen, true},
        {"the magnifier's click", tool_id::magnifier, false},
        {"the eyedropper's click", tool_id::eyedropper, false},
        {"the move tool with nothing to move", tool_id::move, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tool is given twice, in the program-wide current_tool and as the argument of the
        // handlers, and both must name the same one.
        current_tool = c.tool;
        ImageDoc d;
        d.picture = doc.picture;
        view_input::press(d, Button::left, {10, 10}, c.tool);
        view_input::release(d, Button::left, {10, 10}, c.tool);
        EXPECT_EQ(d.picture != doc.picture, c.changed);
        EXPECT_EQ(d.dirty, c.changed);
    }
}

TEST_F(ViewInput, CoordinateReadOut)
{
    // At 100 % the read-out rounds the raw view position, so (10, 11) stays "10, 11" although a
    // stroke there draws at pixel (10, 10). At other zooms the half pixel is taken off first: at
    // 200 %, 10 gives 4.5 and so 4; at 50 %, -1 gives -2.5 and so -2. Halves go to the even number
    // in both forms, as 11.5 to 12 shows.
    const struct {
        QPointF at;
        double zoom;
        const char* text;
    } rows[] = {{{10, 11}, 100, "10, 11"},
                {{10, 11}, 200, "4, 5"},
                {{10.5, 11.5}, 100, "10, 12"},
                {{0, 0}, 50, "0, 0"},
                {{-1, -1}, 50, "-2, -2"}};
    for (const auto& r : rows)
        EXPECT_EQ(view_input::coords_text(r.at, r.zoom), QString::fromLatin1(r.text)) << r.zoom;
}

TEST_F(ViewInput, DragSizeReadOut)
{
    // At 200 %, view 21 is pixel 10, 81 is pixel 40 and 61 is pixel 30, hence 30 x 20. The last
    // row drags backwards and must give the same size without a sign.
    const struct {
        double zoom;
        QPointF from, to;
        const char* area;
    } rows[] = {
        // Picture (10, 10) to (40, 30); at 100 % the raw view positions count.
        {100, {10, 10}, {40, 30}, "30 x 20"},
        {200, {21, 21}, {81, 61}, "30 x 20"},
        {200, {81, 61}, {21, 21}, "30 x 20"},
    };
    for (const auto& r : rows) {
        ImageDoc d;
        d.picture = doc.picture;
        d.zoom = r.zoom;
        view_input::press(d, Button::left, r.from, k_pen);
        const view_input::MoveResult m = view_input::move(d, r.to, k_pen, k_pen);
        ASSERT_TRUE(m.area.has_value());
        EXPECT_EQ(*m.area, QString::fromLatin1(r.area)) << r.zoom;
    }
}

TEST_F(ViewInput, UndoCopyIsOfThePictureOrOfTheFloatingSelection)
{
    doc.picture.fill(Qt::blue);
    view_input::press(doc, Button::left, {1, 1}, k_pen);
    EXPECT_EQ(doc.undo.size(), doc.picture.size());
    EXPECT_EQ(doc.undo.pixelColor(0, 0), QColor(Qt::blue));

    ImageDoc floating;
    floating.picture = doc.picture;
    // With a floating selection the undo copy holds the selection's own image, so its size is 30 x
    // 40 and its colour green, not the blue of the picture below it.
    floating.selected = QImage(30, 40, QImage::Format_RGB32);
    floating.selected.fill(Qt::green);
    floating.selection = {10, 20, 30, 40};
    floating.select_area_shown = true;
    floating.select_area = {10, 20, 30, 40};
    view_input::press(floating, Button::left, {15, 25}, k_pen);
    EXPECT_EQ(floating.undo.size(), QSize(30, 40));
    EXPECT_EQ(floating.undo.pixelColor(0, 0), QColor(Qt::green));
}

// Every click takes the undo copy, even one that only looks, save the
// magnifier's:
// a change of view is no edit, and the copy of the picture before the last
// change (a filter, a stroke) stays for Undo; the engine hears nothing of it.
TEST_F(ViewInput, OnlyTheMagnifiersClickKeepsTheUndoCopy)
{
    const struct {
        const char* name;
        std::int16_t tool;
        bool copy_kept;
    } cases[] = {
        {"the magnifier's click", tool_id::magnifier, true},
        {"the eyedropper's click", tool_id::eyedropper, false},
        {"a dot of the pen", tool_id::pen, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        current_tool = c.tool;
        engine_calls::watch();
        ImageDoc d;
        d.picture = doc.picture;
        // A red copy differs from the white picture, so a press that takes a new copy shows even
        // when the tool leaves the picture unchanged, as the eyedropper does.
        d.undo = QImage(200, 100, QImage::Format_RGB32);
        d.undo.fill(Qt::red);
        const QImage before_change = d.undo;
        view_input::press(d, Button::left, {10, 10}, c.tool);
        view_input::release(d, Button::left, {10, 10}, c.tool);
        EXPECT_EQ(d.undo == before_change, c.copy_kept);
        EXPECT_EQ(engine_calls::tool_calls().empty(), c.tool == tool_id::magnifier);
        EXPECT_EQ(d.zoom_x, 10.0);
    }
}

TEST_F(ViewInput, MoveToolPressedOutsideTheOutlineHidesItAndStartsNothing)
{
    doc.selected = QImage(30, 40, QImage::Format_RGB32);
    doc.selection = {10, 20, 30, 40};
    doc.select_area = {20, 40, 60, 80};
    // The outline runs from 20 to 80 across and from 40 to 120 down, and its edges count as
    // outside: (20, 60) and (50, 120) miss, while (21, 41) hits.
    const struct {
        QPointF at;
        bool inside;
    } rows[] = {{{50, 60}, true},   {{20, 60}, false}, {{80, 60}, false}, {{50, 40}, false},
                {{50, 120}, false}, {{21, 41}, true},  {{5, 5}, false}};
    for (const auto& r : rows) {
        engine_calls::watch();
        // The move tool's step moves the outline: back to its place.
        doc.select_area = {20, 40, 60, 80};
        doc.select_area_shown = true;
        doc.undo = {};
        const view_input::PressResult p = view_input::press(doc, Button::left, r.at, view_input::k_move_tool);
        EXPECT_EQ(p.stroke, r.inside) << r.at.x() << "," << r.at.y();
        EXPECT_EQ(doc.select_area_shown, r.inside);
        EXPECT_EQ(p.pointer, r.inside ? Pointer::move_selection : Pointer::tool);
        EXPECT_EQ(engine_calls::tool_calls().size(), r.inside ? 1U : 0U);
        // Holds for presses outside the outline too: the copy is taken even when no stroke
        // follows.
        EXPECT_FALSE(doc.undo.isNull()) << "the undo copy comes first";
        // No release is sent in this loop, so the held button is cleared by hand before the next
        // row.
        doc.button_held = false;
    }
}

TEST_F(ViewInput, ThePressSetsTheDrawingPositionsOfPictureAndSelection)
{
    doc.selection = {10, 20, 30, 40};
    doc.zoom = 200;
    // At 200 % the press lands on pixel (20, 30). The selection's drawing position is that pixel
    // less the selection's corner (10, 20), which leaves (10, 10).
    view_input::press(doc, Button::left, {41, 61}, k_pen);
    EXPECT_EQ(doc.draw_position, QPointF(20, 30));
    EXPECT_EQ(doc.selected_draw_position, QPointF(10, 10));
}

TEST_F(ViewInput, MagnifierDirectionOnRelease)
{
    // The zoomin flag counts for the left button alone; the right and middle buttons step down
    // even while it is set. Any tool but the magnifier must leave the result empty, which is
    // different from false.
    const struct {
        Button button;
        bool zoomin;
        int tool;
        std::optional<bool> up;
    } rows[] = {
        {Button::left, true, view_input::k_magnifier, true},
        {Button::left, false, view_input::k_magnifier, false},
        {Button::right, true, view_input::k_magnifier, false},
        {Button::middle, true, view_input::k_magnifier, false},
        {Button::left, true, k_pen, std::nullopt},
    };
    for (const auto& r : rows) {
        doc.zoomin = r.zoomin;
        EXPECT_EQ(view_input::release(doc, r.button, {5, 5}, r.tool).magnify_up, r.up);
    }
}

TEST_F(ViewInput, AltTurnsTheMagnifierToZoomingOut)
{
    doc.zoomin = true;
    EXPECT_EQ(view_input::key(doc, true, view_input::k_magnifier), Pointer::zoom_out);
    EXPECT_FALSE(doc.zoomin);
    EXPECT_EQ(view_input::key(doc, false, view_input::k_magnifier), Pointer::zoom_in);
    EXPECT_TRUE(doc.zoomin);
    // With another tool, Alt must neither change the pointer nor flip zoomin, or the magnifier
    // would later start in the wrong direction.
    EXPECT_EQ(view_input::key(doc, true, k_pen), Pointer::unchanged);
    EXPECT_TRUE(doc.zoomin);
}

TEST_F(ViewInput, PointerShapeByTool)
{
    // Tool 2 gives a zoom pointer only if last_tool is 2 as well; coming from tool 5 it still
    // gives the plain tool pointer.
    const struct {
        int tool, last_tool;
        bool zoomin;
        Pointer pointer;
    } rows[] = {
        {0, 0, false, Pointer::move_selection}, {2, 2, true, Pointer::zoom_in},
        {2, 2, false, Pointer::zoom_out},       {2, 5, true, Pointer::tool},
        {k_pen, k_pen, false, Pointer::tool},
    };
    for (const auto& r : rows) {
        doc.zoomin = r.zoomin;
        EXPECT_EQ(view_input::move(doc, {3, 3}, r.tool, r.last_tool).pointer, r.pointer) << r.tool;
    }
}

TEST_F(ViewInput, EyedropperReadsInsideThePictureOnly)
{
    {
        // The inner block ends the painter before the picture is read, since a QImage should not
        // be used elsewhere while a painter is active on it.
        QPainter p(&doc.picture);
        p.fillRect(0, 0, 100, 100, Qt::red);
    }
    const view_input::MoveResult m = view_input::move(doc, {31, 41}, view_input::k_eyedropper, 0);
    ASSERT_TRUE(m.pick_at.has_value());
    EXPECT_EQ(view_input::picked_color(doc.picture, *m.pick_at), QColor(255, 0, 0));

    // The bounds are tested on the unrounded position, with 0 inside and 200 and 100 outside. So
    // -0.1 gives no colour although it would round to 0, and 199.6 passes the test but rounds to
    // column 200, where the read fails.
    const struct {
        QPointF at;
        std::optional<QColor> color;
    } rows[] = {
        {{0, 0}, QColor(255, 0, 0)},     {{150, 50}, QColor(255, 255, 255)}, {{199.4, 99.4}, QColor(255, 255, 255)},
        {{200, 50}, std::nullopt},       {{50, 100}, std::nullopt},          {{-0.1, 5}, std::nullopt},
        {{199.6, 5}, QColor(Qt::black)},  // rounds onto the edge: a failed read shows black
    };
    for (const auto& r : rows)
        EXPECT_EQ(view_input::picked_color(doc.picture, r.at), r.color) << r.at.x() << "," << r.at.y();
}

}  // namespace
