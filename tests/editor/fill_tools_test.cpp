// The flood fill and the eyedropper through the painting engine.

#include "editor/tool_state.h"
#include "support/program_state.h"
#include "test_colors.h"
#include "tool_context.h"

#include <gtest/gtest.h>

namespace {

// Runs the flood fill and the eyedropper through one Stroke on small pictures, then checks pixels,
// colours and the tool context. Set-up makes the flood fill the program-wide current_tool, and the
// eyedropper's own set-up replaces it afterwards. The stroke works on the fixture's doc and ctx,
// so tests assign new contents to these between calls and go on with the same stroke. Cases that
// release with no press before it set doc.draw_position by hand first.
constexpr QRgb k_dark_green = qRgb(0, 160, 0);

class FillTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        reset_tool_setting_values();
        current_tool = tool_id::flood_fill;
    }
    void TearDown() override { reset_program_state(); }

    ImageDoc doc;
    ToolContext ctx;
    // Must stay declared after doc and ctx, because members are initialised in the order of their
    // declaration.
    Stroke stroke{doc, ctx};
};

// A 12 x 12 white picture with a black ring around (3, 3) to (8, 8) whose
// top-left corner pixel is missing: the inside touches the outside only
// diagonally there.
QImage ring_with_diagonal_gap()
{
    QImage image = plain(12, 12, k_white);
    for (int i = 2; i <= 9; ++i) {
        image.setPixel(i, 2, k_black);
        image.setPixel(i, 9, k_black);
        image.setPixel(2, i, k_black);
        image.setPixel(9, i, k_black);
    }
    // Has to follow the loop, whose i = 2 pass blackens this corner. (3, 2) and (2, 3) stay black,
    // so (3, 3) meets the gap only at a corner.
    image.setPixel(2, 2, k_white);
    return image;
}

TEST_F(FillTools, FillJoinsOnlySideNeighbours)
{
    doc.picture = ring_with_diagonal_gap();
    stroke.press({5, 5});
    stroke.release(5, 5);
    // The 6 x 6 inside, nothing else.
    QStringList inside;
    for (int y = 3; y <= 8; ++y)
        for (int x = 3; x <= 8; ++x)
            inside << QString::number(x) + "," + QString::number(y);
    // Compares the whole list of red pixels, row by row from 3,3 to 8,8, so a missing pixel and a
    // stray one both fail.
    EXPECT_EQ(pixels_of(doc.picture, k_red), inside.join(' ').toStdString());
    EXPECT_EQ(doc.picture.pixel(2, 2), k_white);
    // A fill that also spread diagonally would slip from (3, 3) through (2, 2) and reach this
    // corner.
    EXPECT_EQ(doc.picture.pixel(0, 0), k_white);
}

TEST_F(FillTools, FillCasesThatChangeNothing)
{
    // On a 12 x 12 picture the valid coordinates are 0 to 11, so -1 and 12 are the nearest misses.
    const struct {
        const char* name;
        QPoint at;
    } cases[] = {
        {"left of the picture", {-1, 5}},
        {"right of the picture", {12, 5}},
        {"below the picture", {5, 12}},
    };
    for (const auto& c : cases) {
        doc.picture = ring_with_diagonal_gap();
        const QImage before = doc.picture;
        doc.draw_position = c.at;
        stroke.release(c.at.x(), c.at.y());
        EXPECT_EQ(doc.picture, before) << c.name;
    }
    // A fill on the foreground colour itself.
    doc.picture = plain(6, 6, k_red);
    const QImage red = doc.picture;
    stroke.press({3, 3});
    EXPECT_EQ(doc.picture, red);
    EXPECT_TRUE(ctx.undo_on);
}

TEST_F(FillTools, DragFillsEveryAreaPassed)
{
    doc.picture = plain(12, 4, k_white);
    // The black column at x = 6 cuts the picture into columns 0 to 5 and 7 to 11, so one fill
    // cannot reach both sides.
    for (int y = 0; y < 4; ++y)
        doc.picture.setPixel(6, y, k_black);
    stroke.press({2, 2});
    stroke.drag(9, 2);
    stroke.release(9, 2);
    EXPECT_EQ(doc.picture.pixel(0, 0), k_red);
    EXPECT_EQ(doc.picture.pixel(11, 3), k_red);
    EXPECT_EQ(doc.picture.pixel(6, 0), k_black);
}

TEST_F(FillTools, FillOnASelectionStaysInsideIt)
{
    doc.picture = plain(12, 12, k_white);
    float_selection(doc, QRect(4, 4, 4, 3), k_white);
    const QImage picture_before = doc.picture;
    const QImage under_before = doc.selected_back;
    stroke.press({5, 5});
    // The selection has its own coordinates starting at 0,0, so a plain red 4 x 3 picture gives
    // the expected list of all 12 pixels.
    EXPECT_EQ(pixels_of(doc.selected, k_red), pixels_of(plain(4, 3, k_red), k_red));
    EXPECT_EQ(doc.selected_back, under_before);
    EXPECT_EQ(doc.picture.pixel(0, 0), picture_before.pixel(0, 0));
    // Outside the selection's rectangle nothing fills while it floats.
    doc.selected.fill(k_white);
    // The selection covers columns 4 to 7 and rows 4 to 6, so (1, 1) misses it though it is on the
    // picture.
    doc.draw_position = QPointF(1, 1);
    stroke.release(1, 1);
    EXPECT_EQ(pixels_of(doc.selected, k_red), "");
    EXPECT_EQ(pixels_of(doc.picture, k_red), "");
}

class Eyedropper : public FillTools {
protected:
    void SetUp() override
    {
        // Runs first because it chooses the flood fill, which would otherwise replace the
        // eyedropper.
        FillTools::SetUp();
        current_tool = tool_id::eyedropper;
        doc.picture = plain(10, 8, k_black);
        doc.picture.setPixel(3, 2, k_dark_green);
        doc.draw_color = Qt::red;
    }
};

TEST_F(Eyedropper, ColourGoesToTheSelectedBox)
{
    const struct {
        int box;
        std::int32_t fore;
        std::int32_t back;
    } cases[] = {
        {0, color_value::build(0, 160, 0), color_value::build(0, 0, 255)},
        {1, color_value::build(255, 0, 0), color_value::build(0, 160, 0)},
    };
    for (const auto& c : cases) {
        // A fresh context brings back the red foreground and blue background; without it the green
        // taken in the first case would still be the foreground in the second.
        ctx = ToolContext{};
        ctx.selected_box = c.box;
        const QImage before = doc.picture;
        stroke.press({3, 2});
        ASSERT_TRUE(ctx.taken.has_value()) << c.box;
        EXPECT_EQ(*ctx.taken, color_value::build(0, 160, 0)) << c.box;
        EXPECT_EQ(ctx.fore, c.fore) << c.box;
        EXPECT_EQ(ctx.back, c.back) << c.box;
        // The picture draws in the foreground as it now is.
        EXPECT_EQ(doc.draw_color, color_value::to_color(c.fore)) << c.box;
        EXPECT_EQ(doc.picture, before);
    }
}

TEST_F(Eyedropper, PointsOffThePictureAreIgnored)
{
    // One point just past each side of the 10 x 8 picture: left, right, top and bottom.
    for (const QPoint at : {QPoint(-1, 2), QPoint(10, 2), QPoint(3, -1), QPoint(3, 8)}) {
        ctx = ToolContext{};
        doc.draw_position = at;
        stroke.release(at.x(), at.y());
        EXPECT_FALSE(ctx.taken.has_value()) << at.x() << ", " << at.y();
        EXPECT_TRUE(ctx.undo_on);
    }
}

TEST_F(Eyedropper, DragTakesEveryPointTheLastWins)
{
    stroke.press({3, 2});
    stroke.drag(5, 5);
    stroke.release(5, 5);
    // The press takes green at (3, 2); (5, 5) is black, so the later point has replaced it.
    EXPECT_EQ(ctx.fore, color_value::black);
}

TEST_F(Eyedropper, ReadsAFloatingSelectionAsTheViewShowsIt)
{
    float_selection(doc, QRect(6, 4, 3, 3), qRgb(10, 20, 30));
    stroke.press({7, 5});
    EXPECT_EQ(ctx.fore, color_value::build(10, 20, 30));
    // The selection still floats, but (3, 2) lies outside its columns 6 to 8, so the picture's own
    // green pixel is read.
    stroke.release(3, 2);
    EXPECT_EQ(ctx.fore, color_value::build(0, 160, 0));
}

}  // namespace
