// The engine's dispatch and closing step, the view refresh, the undo copy
// and its exchange, and the select, move and crop tools, driven through
// apply_tool as the window drives it, checked by pixels.

#include "app/value_convert.h"
#include "editor/color_maths.h"
#include "editor/image_doc.h"
#include "editor/paint_engine.h"
#include "editor/tool_state.h"
#include "editor/tools/view_input.h"
#include "test_colors.h"
#include "tool_context.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test drives one document through the same three steps, press, drag and release, and then
// reads pixels and flags back. The tools report to a recording context that also answers the crop
// question in the user's place, so no window is needed. Program-wide state such as current_tool
// lies outside the fixture, so a test sets the tool itself before its first press.
class Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        doc.context = &ctx;
        picture({100, 60});
    }
    void TearDown() override { reset_program_state(); }

    // Replaces only the picture. Zoom, a floating selection and the undo copy stay as they were,
    // so a test that loops over rows must set those again itself.
    void picture(QSize size, QRgb fill = k_white)
    {
        doc.picture = QImage(size, QImage::Format_RGB32);
        doc.picture.fill(fill);
    }
    void paint_block(const QRect& r, QRgb c)
    {
        // QRect's right() and bottom() name the last column and row inside, hence the <= here: a
        // block of {10, 10, 5, 5} fills columns and rows 10 to 14.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                doc.picture.setPixel(x, y, c);
    }
    QRgb at(int x, int y) const { return doc.picture.pixel(x, y); }

    // A press at a picture point (unrounded anchor), drag steps, and a
    // release, with the undo copy before the press as the window takes it.
    void press(QPointF p)
    {
        // The copy has to come first, since the tool may change pixels as soon as it is pressed
        // and Undo needs them from before.
        paint::make_undo(doc);
        doc.draw_position = p;
        // The press relative to the selection's corner: a press at (15, 15) on a selection at (10,
        // 10) gives (5, 5).
        doc.selected_draw_position = p - QPointF(doc.selection.topLeft());
        // The tool gets whole pixels while draw_position keeps the fraction. Halves go to the even
        // neighbour, as checked in the first test below.
        paint::apply_tool(doc, static_cast<int>(convert::round_half_even(p.x())),
                          static_cast<int>(convert::round_half_even(p.y())), doc.zoom, true);
    }
    // Takes picture pixels whatever the zoom, as do press and release. The tool scales them to
    // view pixels for the marquee.
    void drag(QPoint p) { paint::apply_tool(doc, p.x(), p.y(), doc.zoom, true); }
    // Calls the same entry point with the button up, which is how the tool learns that the stroke
    // ends and does its closing work.
    void release(QPoint p) { paint::apply_tool(doc, p.x(), p.y(), doc.zoom, false); }
    // One drag step straight to the end point, then the release on that same point, so the outcome
    // rests on the two ends alone.
    void stroke(QPointF from, QPoint to)
    {
        press(from);
        drag(to);
        release(to);
    }

    // Declared before doc, which holds a pointer to it. Members are destroyed in reverse order, so
    // the context outlives the document.
    ToolContext ctx = ToolContext::black_on_white();
    ImageDoc doc;
};

TEST_F(Engine, RoundingHalvesToEvenAsTheEngineUsesIt)
{
    const struct {
        double v;
        // A half goes to the even neighbour: 36.5 gives 36 but 37.5 gives 38. The result for -0.5
        // may be minus zero, which compares equal to 0.
        double r;
    } rows[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},     {-0.5, 0},   {-1.5, -2},
                {36.5, 36}, {37.5, 38}, {603.5, 604}, {412.5, 412}};
    for (const auto& r : rows)
        EXPECT_EQ(convert::round_half_even(r.v), r.r) << r.v;
}

TEST_F(Engine, ColourValuesAreLaidOutBlueGreenRed)
{
    // The lowest byte is red: 0x3F is 63, then 0xBE is 190 for green and 0xBB is 187 for blue.
    // QRgb keeps red and blue the other way round, so passing one for the other swaps them. On the
    // way back the alpha that qRgb sets is dropped, leaving the top byte 0.
    EXPECT_EQ(color_value::to_rgb(0x00BBBE3F), qRgb(63, 190, 187));
    EXPECT_EQ(color_value::from_rgb(qRgb(63, 190, 187)), 0x00BBBE3F);
}

TEST_F(Engine, MagnifierAndUnknownToolsChangeNoPixelButTheEditMenu)
{
    paint_block({10, 10, 5, 5}, k_red);
    const QImage before = doc.picture.copy();
    for (std::int16_t tool : {std::int16_t{2}, std::int16_t{99}, std::int16_t{-1}, std::int16_t{14}}) {
        for (bool held : {true, false}) {
            current_tool = tool;
            // Both flags start each pass opposite to what is expected, so it is this call that
            // must set them, not the pass before.
            ctx.undo_on = false;
            ctx.redo_on = true;
            paint::apply_tool(doc, 12, 12, 100, held);
            EXPECT_EQ(doc.picture, before) << tool;
            EXPECT_TRUE(ctx.undo_on) << tool;
            EXPECT_FALSE(ctx.redo_on) << tool;
        }
    }
}

TEST_F(Engine, RefreshTwiceEqualsOnceAndHiddenChangesNothing)
{
    doc.selected = QImage(10, 6, QImage::Format_RGB32);
    doc.selected.fill(k_green);
    // The selection spans columns 95 to 104 and rows 2 to 7, but the picture ends at column 99.
    // Drawing must clip there, so the last green pixel is (99, 7).
    doc.selection = {95, 2, 10, 6};  // partly off the picture's right edge
    const QImage before = doc.picture.copy();
    doc.select_area_shown = false;
    paint::refresh_view(doc);
    EXPECT_EQ(doc.picture, before);

    doc.select_area_shown = true;
    const QImage once = paint::refresh_view(doc).copy();
    const QImage twice = paint::refresh_view(doc).copy();
    EXPECT_EQ(once, twice);
    EXPECT_EQ(once.pixel(95, 2), k_green);
    EXPECT_EQ(once.pixel(99, 7), k_green);
    EXPECT_EQ(once.pixel(94, 2), k_white);
    EXPECT_EQ(once.pixel(95, 8), k_white);
}

TEST_F(Engine, SelectAt200LiftsTheMarqueeContents)
{
    doc.zoom = 200;
    current_tool = tool_id::select_area;
    paint_block({10, 5, 20, 15}, k_red);
    // Set beforehand to show that starting a selection takes away a crop outline left on the view.
    doc.crop_area_shown = true;
    stroke({10, 5}, {30, 20});
    EXPECT_FALSE(doc.crop_area_shown);
    ASSERT_TRUE(doc.select_area_shown);
    // The marquee is kept in view pixels and the selection in picture pixels. At 200 % the corner
    // (10, 5) becomes (20, 10) and the size 20 x 15 becomes 40 x 30.
    EXPECT_EQ(doc.select_area, QRectF(20, 10, 40, 30));
    EXPECT_EQ(doc.selection, QRect(10, 5, 20, 15));
    EXPECT_EQ(doc.selected.size(), QSize(20, 15));
    EXPECT_EQ(doc.selected.pixel(0, 0), k_red);
    EXPECT_EQ(doc.selected.pixel(19, 14), k_red);
    EXPECT_TRUE(ctx.undo_on);
    EXPECT_FALSE(ctx.redo_on);
}

// The marquee follows the pointer while the button is held: each drag step
// shows it at the rectangle from the press to the pointer and asks for a
// repaint, before any release.
TEST_F(Engine, SelectDragShowsTheMarqueeAtEachStep)
{
    current_tool = tool_id::select_area;
    press({10, 5});
    const struct {
        QPoint to;
        QRectF shown;
    } steps[] = {
        {{30, 20}, QRectF(10, 5, 20, 15)}, {{40, 30}, QRectF(10, 5, 30, 25)}, {{20, 10}, QRectF(10, 5, 10, 5)}};
    for (const auto& s : steps) {
        const int repaints_before = ctx.repaints;
        // Cleared before each step, so the drag itself has to show the marquee again.
        doc.select_area_shown = false;
        drag(s.to);
        EXPECT_TRUE(doc.select_area_shown) << s.to.x() << "," << s.to.y();
        EXPECT_EQ(doc.select_area, s.shown) << s.to.x() << "," << s.to.y();
        EXPECT_GT(ctx.repaints, repaints_before) << s.to.x() << "," << s.to.y();
    }
    EXPECT_TRUE(doc.selected.isNull());  // nothing is lifted before the release
}

TEST_F(Engine, SelectReleaseWithinOnePixelIsAClickThatSettlesTheSelection)
{
    current_tool = tool_id::select_area;
    const struct {
        QPoint release;
        // Within one pixel on both axes counts as a click. More than one pixel on a single axis is
        // enough to select if the other axis moved too: (52, 31) is two right and one down and
        // selects, (51, 29) is one on each and does not.
        bool selects;
    } rows[] = {{{50, 30}, false}, {{51, 30}, false}, {{49, 31}, false}, {{51, 29}, false}, {{49, 29}, false},
                {{50, 31}, false}, {{52, 31}, true},  {{51, 28}, true},  {{52, 32}, true}};
    for (const auto& r : rows) {
        // A floating selection somewhere else first.
        doc.selected = QImage(5, 5, QImage::Format_RGB32);
        doc.selected.fill(k_blue);
        doc.selection = {0, 0, 5, 5};
        doc.select_area = {0, 0, 5, 5};
        doc.select_area_shown = true;
        // Draws the floating block into the picture, so when the press settles it the blue pixels
        // are already in place.
        paint::refresh_view(doc);
        stroke({50, 30}, r.release);
        EXPECT_EQ(doc.select_area_shown, r.selects) << r.release.x() << "," << r.release.y();
        EXPECT_EQ(at(2, 2), k_blue) << "the old selection stays in the picture";
    }
}

// A drag along one axis encloses no pixel: like a click it makes no
// selection, and a selection that floated settles where it lies.
TEST_F(Engine, SelectDragAlongOneAxisMakesNoSelection)
{
    current_tool = tool_id::select_area;
    const struct {
        const char* what;
        double zoom;
        QPointF press;
        QPoint release;
        // A height of one pixel is enough for a selection: from (10, 10) to (40, 11) gives 30 x 1.
        // The crop tool refuses that same drag, as the next test shows.
        QRect selection;  // empty: none
    } rows[] = {
        {"along x", 100, {10, 10}, {40, 10}, {}},
        {"along y", 100, {10, 10}, {10, 40}, {}},
        {"right to left", 100, {40, 10}, {10, 10}, {}},
        {"along x at 200 %", 200, {10, 10}, {40, 10}, {}},
        {"along x at 30 %", 30, {10, 10}, {40, 10}, {}},
        {"one pixel high", 100, {10, 10}, {40, 11}, {10, 10, 30, 1}},
        {"an area", 100, {10, 10}, {40, 30}, {10, 10, 30, 20}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        picture({100, 60});
        doc.zoom = r.zoom;
        // A floating selection somewhere else first.
        doc.selected = QImage(5, 5, QImage::Format_RGB32);
        doc.selected.fill(k_blue);
        doc.selection = {60, 40, 5, 5};
        // The marquee has to match the selection in view pixels: at 200 % the block at (60, 40) of
        // 5 x 5 gets an outline at (120, 80) of 10 x 10.
        doc.select_area = {60 * r.zoom / 100, 40 * r.zoom / 100, 5 * r.zoom / 100, 5 * r.zoom / 100};
        doc.select_area_shown = true;
        paint::refresh_view(doc);
        // Taken after the refresh, so the copy already holds the blue block. Settling it and
        // lifting a new selection must then leave every pixel equal.
        const QImage before = doc.picture.copy();
        stroke(r.press, r.release);
        EXPECT_EQ(doc.picture, before) << "selecting changes no pixel";
        EXPECT_EQ(doc.select_area_shown, !r.selection.isEmpty());
        if (r.selection.isEmpty())
            continue;
        EXPECT_EQ(doc.selection, r.selection);
        EXPECT_EQ(doc.selected.size(), r.selection.size());
    }
}

// A crop needs an area on both axes: a line, a click or a drag within one
// pixel asks nothing and leaves the picture whole, even when the user would
// answer Yes.
TEST_F(Engine, CropAlongOneAxisAsksNothingAndKeepsThePicture)
{
    current_tool = tool_id::crop;
    const struct {
        const char* what;
        double zoom;
        QPointF press;
        QPoint release;
        // Both axes must span more than one pixel. A drag from (10, 10) to (40, 11) is 30 x 1 and
        // is ignored, while one to (40, 12) is 30 x 2 and is cropped.
        QSize cropped;  // empty: not asked, not cropped
    } rows[] = {
        {"along x", 100, {10, 10}, {40, 10}, {}},          {"along y", 100, {10, 10}, {10, 40}, {}},
        {"right to left", 100, {40, 10}, {10, 10}, {}},    {"one pixel off the line", 100, {10, 10}, {40, 11}, {}},
        {"along x at 200 %", 200, {10, 10}, {40, 10}, {}}, {"along y at 50 %", 50, {10, 10}, {10, 40}, {}},
        {"a click", 100, {10, 10}, {10, 10}, {}},          {"two pixels high", 100, {10, 10}, {40, 12}, {30, 2}},
        {"an area", 100, {10, 10}, {40, 30}, {30, 20}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        picture({100, 60});
        paint_block({0, 0, 50, 30}, k_red);
        doc.zoom = r.zoom;
        const QImage before = doc.picture.copy();
        ctx.crop_questions = 0;
        // A Yes is ready in every row, so a question asked by mistake would cut the picture and
        // fail the comparison as well as the count.
        ctx.crop_answers = {true};
        stroke(r.press, r.release);
        EXPECT_FALSE(doc.crop_area_shown);
        EXPECT_EQ(ctx.crop_questions, r.cropped.isEmpty() ? 0 : 1);
        if (r.cropped.isEmpty()) {
            EXPECT_EQ(doc.picture, before);
        } else {
            EXPECT_EQ(doc.picture.size(), r.cropped);
        }
    }
}

// At 30 % a 105 pixel wide picture shows 32 view pixels, which stand for
// 107 picture columns: a marquee or a crop drawn to the view's edge takes
// the picture's pixels only, never black ones from past its edge.
TEST_F(Engine, SelectAndCropToTheViewsEdgeStayOnThePicture)
{
    const struct {
        const char* what;
        std::int16_t tool;
        double zoom;
        QRect expected;  // the selection, or the cropped picture's place
    } rows[] = {
        {"select at 30 %", tool_id::select_area, 30, {50, 50, 55, 50}},
        {"crop at 30 %", tool_id::crop, 30, {50, 50, 55, 50}},
        {"select at 66 %", tool_id::select_area, 66, {50, 50, 55, 50}},
        {"crop at 66 %", tool_id::crop, 66, {50, 50, 55, 50}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        picture({105, 100}, k_green);
        // The picture is replaced for each row, so a selection lifted from the former one must no
        // longer float over it.
        doc.select_area_shown = false;
        doc.zoom = r.zoom;
        current_tool = r.tool;
        ctx.crop_answers = {true};
        // The pointer ends far outside the 105 x 100 picture. The area stops at the edge: 105 - 50
        // = 55 columns and 100 - 50 = 50 rows.
        stroke({50, 50}, {200, 200});
        // A crop puts its result in the picture itself, a selection lifts it into doc.selected.
        // After a crop only the size and pixels can be checked, as the place it was cut from is
        // gone.
        const QImage& taken = r.tool == tool_id::crop ? doc.picture : doc.selected;
        if (r.tool == tool_id::select_area) {
            EXPECT_EQ(doc.selection, r.expected);
        }
        ASSERT_EQ(taken.size(), r.expected.size());
        // The picture is green throughout, so any pixel taken from past its edge would stand out.
        for (int y = 0; y < taken.height(); ++y)
            for (int x = 0; x < taken.width(); ++x)
                ASSERT_EQ(taken.pixel(x, y), k_green) << x << "," << y;
    }
}

TEST_F(Engine, FreshSelectionMovedLeavesTheBackgroundColourBehind)
{
    current_tool = tool_id::select_area;
    paint_block({10, 10, 10, 10}, k_red);
    ctx.back = 0x00FF0000;  // blue
    stroke({10, 10}, {20, 20});
    // What a lifted selection leaves behind is fixed when it is lifted. The blue of that moment
    // must appear at (12, 12), not the green set here before the move.
    ctx.back = 0x0000FF00;  // a later background colour does not count
    current_tool = tool_id::move;
    // 30 right and 10 down: the block goes from (10, 10) to (40, 20), ends at (49, 29), and (50,
    // 30) is the first pixel past its corner.
    stroke({15, 15}, {45, 25});
    EXPECT_EQ(at(12, 12), k_blue);
    EXPECT_EQ(at(40, 20), k_red);
    EXPECT_EQ(at(49, 29), k_red);
    EXPECT_EQ(at(50, 30), k_white);
}

TEST_F(Engine, MoveFollowsThePointerAtEachZoom)
{
    const struct {
        double zoom;
        QPoint from;
        QPoint to;
        // The landing column in view pixels: 30 x 1.5 = 45 at 150 % and 30 x 0.6 = 18 at 60 %. The
        // 50 % row drags only four down, so it lands at row 20 + 4 = 24.
        double marquee_left;
        QPoint lands;
    } rows[] = {
        // Ten right and five down at every zoom, the marquee on the
        // selection.
        {100, {50, 50}, {60, 55}, 30, {30, 25}}, {200, {50, 50}, {60, 55}, 60, {30, 25}},
        {150, {50, 50}, {60, 55}, 45, {30, 25}}, {50, {50, 50}, {60, 54}, 15, {30, 24}},
        {60, {50, 50}, {60, 55}, 18, {30, 25}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.zoom);
        picture({200, 150});
        doc.zoom = r.zoom;
        doc.selected = QImage(10, 10, QImage::Format_RGB32);
        doc.selected.fill(k_red);
        doc.selection = {20, 20, 10, 10};
        // This selection is set up by hand, not lifted by the tool, so it needs its own underlay.
        // Blue tells it apart from the white picture when the move uncovers the old place.
        doc.selected_back = QImage(10, 10, QImage::Format_RGB32);
        doc.selected_back.fill(k_blue);
        const double z = r.zoom / 100;
        doc.select_area = {20 * z, 20 * z, 10 * z, 10 * z};
        doc.select_area_shown = true;
        paint::refresh_view(doc);
        current_tool = tool_id::move;
        press(r.from);
        drag(r.to);
        // Checked between the drag and the release: the marquee has to follow the pointer before
        // the move is finished.
        EXPECT_DOUBLE_EQ(doc.select_area.left(), r.marquee_left);
        release(r.to);
        EXPECT_EQ(doc.selection.topLeft(), r.lands);
        EXPECT_EQ(at(r.lands.x(), r.lands.y()), k_red);
        EXPECT_EQ(at(r.lands.x() + 9, r.lands.y() + 9), k_red);
        EXPECT_EQ(at(r.lands.x() + 10, r.lands.y() + 10), k_white);
        EXPECT_EQ(at(20, 20), k_blue) << "the underlay put back where it lay";
    }
}

TEST_F(Engine, MoveReleaseWithoutItsPressLeavesTheSelectionWhereItLies)
{
    // A selection lifted and moved once; then a release reaches the view
    // whose press went elsewhere (to a menu): nothing moves.
    current_tool = tool_id::select_area;
    paint_block({10, 10, 10, 10}, k_red);
    stroke({10, 10}, {20, 20});
    current_tool = tool_id::move;
    stroke({15, 15}, {45, 25});
    const QRect rested = doc.selection;
    const QImage before = paint::refresh_view(doc).copy();
    // The document still holds the anchor of the earlier move. A release that measured from it
    // would shift the selection again, so the tool must notice that no press came before.
    release({90, 50});
    EXPECT_EQ(doc.selection, rested);
    EXPECT_EQ(doc.picture, before);
    EXPECT_EQ(doc.select_area.topLeft().toPoint(), rested.topLeft()) << "the marquee rests on the selection";
}

TEST_F(Engine, DragSizeReadOutIsTheSizeTheCropAndTheSelectionTake)
{
    // Drags on the view (view pixels) with the crop tool, confirmed, and
    // with the select tool: the size read-out after the last drag step is
    // the size of the cropped picture or of the lifted selection.
    const struct {
        double zoom;
        QPointF from;
        QPointF to;
    } rows[] = {
        {100, {10, 10}, {677, 510}},
        {100, {11, 10}, {677, 511}},
        {60, {7, 9}, {407, 309}},
        {70, {3, 4}, {470, 352}},
        {150, {10, 10}, {1011, 751}},
        {30, {1, 1}, {200, 151}},
        // Past the picture's right and bottom edge.
        {100, {1500, 1100}, {1700, 1300}},
    };
    for (const auto& r : rows) {
        for (const int tool : {view_input::k_crop_tool, view_input::k_select_tool}) {
            SCOPED_TRACE(testing::Message() << r.zoom << " % from " << r.from.x() << " tool " << tool);
            reset_program_state();
            // A new document forgets its context, zoom and undo copy, so the context is linked
            // again before anything else uses it.
            doc = ImageDoc();
            doc.context = &ctx;
            picture({1600, 1200});
            doc.zoom = r.zoom;
            current_tool = static_cast<std::int16_t>(tool);
            ctx.crop_answers = {true};
            view_input::press(doc, view_input::Button::left, r.from, tool);
            std::optional<QString> shown;
            // Four equal steps, the last exactly at the release point. Each overwrites the
            // read-out, so the one compared belongs to the same rectangle that the release takes.
            for (int i = 1; i <= 4; ++i)
                shown = view_input::move(doc, r.from + (r.to - r.from) * i / 4.0, tool, tool).area;
            view_input::release(doc, view_input::Button::left, r.to, tool);
            ASSERT_TRUE(shown.has_value());
            const QSize taken = tool == view_input::k_crop_tool ? doc.picture.size() : doc.selection.size();
            // The read-out is compared with the size really taken, not with a written number, so
            // the two calculations must round and clip alike. In the last row only 100 x 100
            // pixels lie between the press and the picture's corner.
            EXPECT_EQ(*shown, QStringLiteral("%1 x %2").arg(taken.width()).arg(taken.height()));
        }
    }
}

TEST_F(Engine, MoveWithoutASelectionOnlyClosesTheCall)
{
    current_tool = tool_id::move;
    paint_block({0, 0, 10, 10}, k_red);
    const QImage before = doc.picture.copy();
    stroke({5, 5}, {30, 30});
    EXPECT_EQ(doc.picture, before);
    // Even with nothing to move, the closing step still enables Undo and disables Redo.
    EXPECT_TRUE(ctx.undo_on);
    EXPECT_FALSE(ctx.redo_on);
}

TEST_F(Engine, CropAt200CutsThePictureAndScrollsToItsTopLeft)
{
    doc.zoom = 200;
    current_tool = tool_id::crop;
    paint_block({10, 10, 50, 30}, k_red);
    // Marks the last pixel inside the crop. It must come out at (59 - 10, 39 - 10) = (49, 29),
    // which shows that no row or column is lost at the far edges.
    doc.picture.setPixel(59, 39, k_blue);
    ctx.crop_answers = {true};
    stroke({10, 10}, {60, 40});  // 100 x 60 view pixels
    EXPECT_EQ(ctx.crop_questions, 1);
    EXPECT_EQ(doc.picture.size(), QSize(50, 30));
    EXPECT_EQ(at(0, 0), k_red);
    EXPECT_EQ(at(49, 29), k_blue);
    EXPECT_FALSE(doc.crop_area_shown);
    ASSERT_FALSE(ctx.realigns.isEmpty());
    EXPECT_EQ(ctx.realigns.back(), std::make_pair(0.0, 0.0));
}

TEST_F(Engine, CropAsksOnlyForADragAndNoKeepsThePicture)
{
    current_tool = tool_id::crop;
    const QImage before = doc.picture.copy();
    stroke({40, 30}, {41, 29});  // one pixel: no question
    EXPECT_EQ(ctx.crop_questions, 0);
    EXPECT_FALSE(doc.crop_area_shown);
    ctx.crop_answers = {false};
    // A drag up and to the left still spans 30 x 25 pixels, so it asks just like one in the other
    // direction.
    stroke({40, 30}, {10, 5});  // right to left
    EXPECT_EQ(ctx.crop_questions, 1);
    EXPECT_EQ(doc.picture, before);
    EXPECT_FALSE(doc.crop_area_shown);
}

TEST_F(Engine, CropDropsAFloatingSelectionAtItsFirstPressAndRetakesTheUndoCopy)
{
    doc.selected = QImage(5, 5, QImage::Format_RGB32);
    doc.selected.fill(k_green);
    doc.selection = {30, 30, 5, 5};
    doc.select_area = {30, 30, 5, 5};
    doc.select_area_shown = true;
    paint::refresh_view(doc);
    current_tool = tool_id::crop;
    press({10, 10});
    EXPECT_FALSE(doc.select_area_shown);
    EXPECT_FALSE(doc.undo_of_selection);
    // The press helper made its undo copy while the selection still floated, which marks it as a
    // selection's copy. Once the crop tool has settled the selection, that copy no longer fits, so
    // it is replaced by one of the whole picture.
    EXPECT_EQ(doc.undo.size(), doc.picture.size());
    release({10, 10});
    EXPECT_EQ(at(32, 32), k_green);
}

TEST_F(Engine, CropUndoneGivesTheWholeEarlierPictureAndRedoTheCropAgain)
{
    current_tool = tool_id::crop;
    paint_block({0, 0, 50, 30}, k_red);
    const QImage whole = doc.picture.copy();
    ctx.crop_answers = {true};
    stroke({20, 10}, {60, 40});
    const QImage cropped = doc.picture.copy();
    ASSERT_EQ(cropped.size(), QSize(40, 30));

    // swap_undo exchanges the current state with the kept one, so the same call serves as Undo and
    // then as Redo. The two pictures may differ in size, here 100 x 60 and 40 x 30.
    ASSERT_TRUE(paint::swap_undo(doc));
    EXPECT_EQ(doc.picture, whole);
    ASSERT_TRUE(paint::swap_undo(doc));
    EXPECT_EQ(doc.picture, cropped);
}

TEST_F(Engine, UndoOfASelectionCopyGoesToTheSelectionOrFloatsItAgain)
{
    current_tool = tool_id::select_area;
    paint_block({10, 10, 10, 10}, k_red);
    stroke({10, 10}, {20, 20});
    // The press of a later stroke copies the floating selection...
    paint::make_undo(doc);
    EXPECT_TRUE(doc.undo_of_selection);
    // Stands in for a paint stroke on the selection: red is in the undo copy, green is what floats
    // now.
    doc.selected.fill(k_green);
    paint::refresh_view(doc);
    // ...and Undo puts its pixels back on it, where it floats.
    ASSERT_TRUE(paint::swap_undo(doc));
    EXPECT_TRUE(doc.select_area_shown);
    EXPECT_EQ(at(15, 15), k_red);
    // Settled, the Redo floats it again at its rectangle.
    doc.select_area_shown = false;
    // The previous exchange left the green pixels in the undo copy, so this one brings them back
    // and also has to show the selection again.
    ASSERT_TRUE(paint::swap_undo(doc));
    EXPECT_TRUE(doc.select_area_shown);
    EXPECT_EQ(doc.selection, QRect(10, 10, 10, 10));
    EXPECT_EQ(at(15, 15), k_green);
}

// Everything Undo is to bring back: the picture and the floating selection.
struct Moment {
    QImage picture;
    bool floating = false;
    QRect selection;
    QImage selected;
    QImage underlay;
    QRectF outline;

    static Moment of(const ImageDoc& d)
    {
        Moment m{d.picture.copy(), d.select_area_shown, {}, {}, {}, {}};
        if (m.floating) {
            m.selection = d.selection;
            m.selected = d.selected.copy();
            m.underlay = d.selected_back.copy();
            m.outline = d.select_area;
        }
        return m;
    }
    void expect_in(const ImageDoc& d, const char* when) const
    {
        SCOPED_TRACE(when);
        EXPECT_TRUE(d.picture == picture) << "the picture's pixels";
        // A failed ASSERT leaves only this function, not the test that called it, and it needs a
        // function returning void. It stops here because the fields below mean nothing when the
        // floating states differ.
        ASSERT_EQ(d.select_area_shown, floating);
        if (!floating)
            return;
        EXPECT_EQ(d.selection, selection);
        EXPECT_TRUE(d.selected == selected) << "the selection's pixels";
        EXPECT_TRUE(d.selected_back == underlay) << "what lies under the selection";
        EXPECT_EQ(d.select_area, outline);
    }
};

// Selection A (20 x 20) lifted from a picture of distinct pixels and moved
// once, then one more change; Undo brings back exactly the picture and
// selection A as they were, Redo the change, at more than one zoom.
TEST_F(Engine, UndoAfterAChangeToAFloatingSelectionBringsItBackExactly)
{
    const struct {
        const char* what;
        std::int16_t tool;
        QPointF press;
        QPoint release;
    } changes[] = {
        {"a second selection of 60 x 40", tool_id::select_area, {70, 60}, {130, 100}},
        {"a second selection over the first", tool_id::select_area, {40, 10}, {100, 50}},
        {"the selection moved", tool_id::move, {55, 35}, {120, 90}},
        {"a pen stroke on the selection", tool_id::pen, {42, 22}, {58, 38}},
        {"a click that settles the selection", tool_id::select_area, {150, 100}, {150, 100}},
    };
    for (double zoom : {100.0, 200.0}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << zoom << " %");
            reset_program_state();
            doc = ImageDoc{};
            doc.context = &ctx;
            doc.zoom = zoom;
            picture({200, 120});
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 200; ++x)
                    doc.picture.setPixel(x, y, qRgb(x, y, (x * 7 + y * 3) % 256));
            ctx.back = 0x00FF0000;  // blue
            // Selection A, moved 20 right and 20 down.
            current_tool = tool_id::select_area;
            stroke({20, 10}, {40, 30});
            ASSERT_EQ(doc.selection, QRect(20, 10, 20, 20));
            current_tool = tool_id::move;
            stroke({30, 20}, {50, 40});
            ASSERT_TRUE(doc.select_area_shown);
            ASSERT_EQ(doc.selection.topLeft(), QPoint(40, 30));
            const Moment before = Moment::of(doc);

            current_tool = c.tool;
            stroke(c.press, c.release);
            const Moment after = Moment::of(doc);
            // Guards the checks below: if the change had done nothing, Undo and Redo would appear
            // to work without doing anything.
            ASSERT_FALSE(after.picture == before.picture && after.floating == before.floating &&
                         after.selection == before.selection)
                << "the change changed something";

            ASSERT_TRUE(paint::swap_undo(doc));
            before.expect_in(doc, "after Undo");
            ASSERT_TRUE(paint::swap_undo(doc));
            after.expect_in(doc, "after Redo");
            // A second Undo shows that the Redo kept the earlier state whole, including the
            // underlay and the outline.
            ASSERT_TRUE(paint::swap_undo(doc));
            before.expect_in(doc, "after Undo again");

            // Moved on after Undo, selection A leaves its underlay behind,
            // the background colour where it was lifted.
            {
                current_tool = tool_id::move;
                // 100 right and 50 down takes selection A from (40, 30) to (140, 80), still wholly
                // inside the picture.
                stroke({50, 40}, {150, 90});
                EXPECT_EQ(doc.selection.topLeft(), QPoint(140, 80));
                // (45, 35) lies 5 columns and 5 rows inside the place A has just left, so it must
                // show the underlay's pixel (5, 5).
                EXPECT_EQ(at(45, 35), before.underlay.pixel(5, 5));
                EXPECT_EQ(at(140, 80), before.selected.pixel(0, 0));
            }
        }
    }
}

TEST_F(Engine, ZoomReleaseNeitherPaintsNorAsksWithAnyTool)
{
    paint_block({10, 10, 20, 20}, k_red);
    doc.draw_position = {12, 12};
    const QImage before = doc.picture.copy();
    // Runs through each tool number below tool_id::count. The crop counter is read once after the
    // loop, so a question from any of them would show.
    for (std::int16_t tool = 0; tool < tool_id::count; ++tool) {
        current_tool = tool;
        ctx.undo_on = false;
        paint::zoom_release(doc);
        EXPECT_EQ(doc.picture, before) << tool;
        EXPECT_TRUE(ctx.undo_on) << tool;
    }
    EXPECT_EQ(ctx.crop_questions, 0);
    EXPECT_FALSE(ctx.taken.has_value());
}

TEST_F(Engine, ZoomReleaseReLaysAFloatingSelectionWhereItLies)
{
    current_tool = tool_id::move;
    doc.selected = QImage(4, 4, QImage::Format_RGB32);
    doc.selected.fill(k_green);
    doc.selection = {11, 7, 4, 4};
    doc.select_area_shown = true;
    doc.zoom = 50;
    paint::zoom_release(doc);
    EXPECT_EQ(doc.selection.topLeft(), QPoint(11, 7));
    // The marquee is worked out afresh from the selection and keeps its fractions: at 50 % the
    // corner (11, 7) becomes (5.5, 3.5) and 4 x 4 becomes 2 x 2. The selection itself must not
    // move, although the move tool is active.
    EXPECT_EQ(doc.select_area, QRectF(5.5, 3.5, 2, 2));
    EXPECT_EQ(at(11, 7), k_green);
}

}  // namespace
