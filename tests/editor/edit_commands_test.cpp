// Cut, Copy, Paste, Select All and Clear Selection on a picture and the
// system clipboard, and their undo copies exchanged back and forth.

#include "editor/commands/edit_commands.h"
#include "editor/image_doc.h"
#include "editor/paint_engine.h"
#include "editor/tool_state.h"
#include "editor/tools/view_input.h"
#include "test_colors.h"
#include "tool_context.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>

namespace {

class EditCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        QGuiApplication::clipboard()->clear();
        doc.context = &ctx;
        doc.picture = plain({200, 100}, k_white);
        ctx.back = 0x00FF0000;  // blue
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        reset_program_state();
    }

    // A floating selection of one colour lifted at a picture rectangle, as
    // the select tool leaves it (underlay of the background colour).
    void float_at(const QRect& r, QRgb c)
    {
        doc.selection = r;
        doc.selected = plain(r.size(), c);
        doc.selected_back = plain(r.size(), k_blue);
        doc.select_area = QRectF(r.x() * doc.zoom / 100, r.y() * doc.zoom / 100, r.width() * doc.zoom / 100,
                                 r.height() * doc.zoom / 100);
        doc.select_area_shown = true;
        paint::refresh_view(doc);
    }
    QRgb at(int x, int y) const { return doc.picture.pixel(x, y); }

    ToolContext ctx = ToolContext::black_on_white();
    ImageDoc doc;
};

TEST_F(EditCommands, PasteScrolledAt200LandsAtTheVisibleTopLeft)
{
    QGuiApplication::clipboard()->setImage(plain({30, 20}, k_red));
    doc.zoom = 200;
    ctx.scrolled = {120, 40};
    ASSERT_TRUE(edit_commands::paste(doc, ctx));
    ASSERT_TRUE(doc.select_area_shown);
    EXPECT_EQ(doc.select_area, QRectF(120, 40, 60, 40));
    EXPECT_EQ(doc.selection, QRect(60, 20, 30, 20));
    EXPECT_EQ(at(60, 20), k_red);
    EXPECT_EQ(at(89, 39), k_red);
    EXPECT_EQ(at(90, 39), k_white);
    EXPECT_EQ(at(59, 20), k_white);
}

TEST_F(EditCommands, PasteWithoutAPictureOnTheClipboardDoesNothing)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    const QImage before = doc.picture.copy();
    EXPECT_FALSE(edit_commands::paste(doc, ctx));
    EXPECT_FALSE(doc.select_area_shown);
    EXPECT_EQ(doc.picture, before);
    EXPECT_TRUE(doc.undo.isNull());
}

TEST_F(EditCommands, PasteOverAFloatingSelectionKeepsTheOldOneInThePicture)
{
    float_at({0, 0, 10, 10}, k_green);
    QGuiApplication::clipboard()->setImage(plain({20, 20}, k_red));
    ASSERT_TRUE(edit_commands::paste(doc, ctx));
    // The pasted one's underlay holds what lay there: the old selection.
    EXPECT_EQ(doc.selected_back.pixel(5, 5), k_green);
    EXPECT_EQ(at(5, 5), k_red);
}

TEST_F(EditCommands, PasteIsUndoneAndRedone)
{
    doc.picture.setPixel(5, 5, k_green);
    const QImage before = doc.picture.copy();
    QGuiApplication::clipboard()->setImage(plain({20, 20}, k_red));
    ASSERT_TRUE(edit_commands::paste(doc, ctx));
    const QImage pasted = doc.picture.copy();
    ASSERT_TRUE(paint::swap_undo(doc));
    EXPECT_EQ(doc.picture, before);
    ASSERT_TRUE(paint::swap_undo(doc));
    EXPECT_EQ(doc.picture, pasted);
}

TEST_F(EditCommands, SelectAllAt50CoversTheWholePicture)
{
    doc.picture = plain({400, 300}, k_red);
    doc.zoom = 50;
    edit_commands::select_all(doc, ctx);
    ASSERT_TRUE(doc.select_area_shown);
    EXPECT_EQ(doc.select_area, QRectF(0, 0, 200, 150));
    EXPECT_EQ(doc.selection, QRect(0, 0, 400, 300));
    EXPECT_EQ(doc.selected.pixel(399, 299), k_red);
    EXPECT_EQ(doc.selected_back.pixel(0, 0), k_blue);
    EXPECT_EQ(at(0, 0), k_red) << "the picture is not changed";
    edit_commands::copy(doc);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(400, 300));
}

// Select All takes the picture exactly at every zoom: Cut then leaves every
// pixel the background colour (no column or row left over), Undo brings
// back every pixel, and a move of the whole picture paints nothing from
// past its edges.
TEST_F(EditCommands, SelectAllThenCutBlanksEveryPixelAndUndoBringsThemBack)
{
    const QSize sizes[] = {{401, 301}, {105, 100}};
    const double zooms[] = {10, 30, 50, 66, 100, 150, 300};
    for (const QSize size : sizes) {
        // Distinct pixels, none of them the background colour (blue).
        QImage original(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                original.setPixel(x, y, qRgb(x % 256, y % 256, 100 + (x + y) % 100));
        for (const double zoom : zooms) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << " at " << zoom << " %");
            doc.picture = original.copy();
            doc.zoom = zoom;
            doc.undo = {};
            edit_commands::select_all(doc, ctx);
            ASSERT_TRUE(doc.select_area_shown);
            EXPECT_EQ(doc.selection, QRect(QPoint(0, 0), size));
            EXPECT_TRUE(doc.selected == original) << "the selection is the picture itself";
            edit_commands::cut(doc, ctx);
            EXPECT_FALSE(doc.select_area_shown);
            ASSERT_EQ(doc.picture.size(), size);
            int left = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    left += doc.picture.pixel(x, y) == k_blue ? 0 : 1;
            EXPECT_EQ(left, 0) << "pixels the cut left";
            ASSERT_TRUE(paint::swap_undo(doc));
            EXPECT_TRUE(doc.picture == original) << "no pixel differs after Undo";

            // The selection floats again; moved ten pixels left, it paints
            // only the picture's own pixels, none from past its right edge.
            ASSERT_TRUE(doc.select_area_shown);
            current_tool = tool_id::move;
            // The press point on the picture and within the selection.
            doc.draw_position = QPointF(30, 20);
            doc.selected_draw_position = doc.draw_position - QPointF(doc.selection.topLeft());
            paint::apply_tool(doc, ctx, 30, 20, zoom, true);
            paint::apply_tool(doc, ctx, 20, 20, zoom, true);
            paint::apply_tool(doc, ctx, 20, 20, zoom, false);
            EXPECT_LT(doc.selection.left(), 0);
            int foreign = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    foreign += qBlue(doc.picture.pixel(x, y)) < 100 ? 1 : 0;
            EXPECT_EQ(foreign, 0) << "pixels from past the picture's edge";
        }
    }
}

TEST_F(EditCommands, CutPutsTheSelectionOnTheClipboardAndBlanksItsPlace)
{
    float_at({20, 10, 30, 20}, k_red);
    const QImage before = doc.picture.copy();
    edit_commands::cut(doc, ctx);
    const QImage clip = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(clip.size(), QSize(30, 20));
    EXPECT_EQ(clip.pixel(0, 0), k_red);
    EXPECT_FALSE(doc.select_area_shown);
    EXPECT_EQ(at(20, 10), k_blue);
    EXPECT_EQ(at(49, 29), k_blue);
    EXPECT_EQ(at(50, 30), k_white);

    const QImage cut = doc.picture.copy();
    ASSERT_TRUE(paint::swap_undo(doc));
    EXPECT_EQ(doc.picture, before);
    ASSERT_TRUE(paint::swap_undo(doc));
    EXPECT_EQ(doc.picture, cut);
}

TEST_F(EditCommands, CopyAndCutDoNothingWithoutAFloatingSelection)
{
    doc.selected = plain({5, 5}, k_red);  // an old selection's pixels
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    edit_commands::copy(doc);
    edit_commands::cut(doc, ctx);
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(doc.undo.isNull());
}

TEST_F(EditCommands, ClearSelectionBlanksAMovedSelectionAndKeepsTheRestoredPlace)
{
    float_at({10, 10, 10, 10}, k_red);
    // Moved 30 to the right: the old place shows the underlay.
    paint::refresh_view(doc);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            doc.picture.setPixel(x, y, k_green);
    doc.selection.moveLeft(40);
    paint::refresh_view(doc);
    edit_commands::clear_selection(doc, ctx);
    EXPECT_FALSE(doc.select_area_shown);
    EXPECT_EQ(at(15, 15), k_green);
    EXPECT_EQ(at(45, 15), k_blue);
    EXPECT_FALSE(doc.undo_of_selection);
    EXPECT_EQ(doc.undo.pixel(45, 15), k_red) << "the undo copy is the picture before";
}

// A picture whose every pixel has its own colour, so that a block moved
// whole can be told from one shifted or cut.
QImage patterned(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return image;
}

// The pointer on the view as the window hands it over: a press, drag steps
// and a release at view positions.
void drag_on_view(ImageDoc& doc, QPointF from, QPointF to, int tool)
{
    current_tool = static_cast<std::int16_t>(tool);
    view_input::press(doc, view_input::Button::left, from, tool);
    for (int i = 1; i <= 8; ++i)
        view_input::move(doc, from + (to - from) * i / 8.0, tool, tool);
    view_input::release(doc, view_input::Button::left, to, tool);
}

TEST_F(EditCommands, SelectionAndPastedBlockFollowThePointerAtEveryZoom)
{
    // A drag of 40 by 25 screen pixels moves the block 40 and 25 divided by
    // the zoom picture pixels (give or take one for the rounding of the
    // pointer to a whole pixel), its pixels unchanged.
    const QPointF travel(40, 25);
    for (const double zoom : {10.0, 30.0, 60.0, 70.0, 110.0, 150.0, 160.0, 250.0, 300.0}) {
        for (const bool pasted : {false, true}) {
            SCOPED_TRACE(testing::Message() << zoom << " % " << (pasted ? "pasted block" : "selection"));
            reset_program_state();
            doc = ImageDoc();
            doc.context = &ctx;
            doc.zoom = zoom;
            doc.picture = QImage(1600, 1200, QImage::Format_RGB32);
            doc.picture.fill(k_white);
            const double z = zoom / 100;
            if (pasted) {
                QGuiApplication::clipboard()->setImage(patterned({100, 100}));
                ASSERT_TRUE(edit_commands::paste(doc, ctx));
            } else {
                const QImage pattern = patterned({1600, 1200});
                for (int y = 300; y < 400; ++y)
                    for (int x = 200; x < 300; ++x)
                        doc.picture.setPixel(x, y, pattern.pixel(x, y));
                // The select tool over picture (200, 300) to (300, 400).
                drag_on_view(doc, QPointF(200 * z + 0.5 * z, 300 * z + 0.5 * z),
                             QPointF(300 * z + 0.5 * z, 400 * z + 0.5 * z), tool_id::select_area);
            }
            ASSERT_TRUE(doc.select_area_shown);
            const QImage block = doc.selected.copy();
            const QPoint from = doc.selection.topLeft();
            const QPointF grip = doc.select_area.center();
            drag_on_view(doc, grip, grip + travel, tool_id::move);
            ASSERT_TRUE(doc.select_area_shown);
            const QPoint moved = doc.selection.topLeft() - from;
            EXPECT_LE(std::abs(moved.x() - travel.x() / z), 1.0) << moved.x();
            EXPECT_LE(std::abs(moved.y() - travel.y() / z), 1.0) << moved.y();
            // The marquee on the view lies on the block.
            EXPECT_LE(std::abs(doc.select_area.left() - doc.selection.left() * z), 0.5);
            EXPECT_LE(std::abs(doc.select_area.top() - doc.selection.top() * z), 0.5);
            EXPECT_EQ(paint::refresh_view(doc).copy(doc.selection), block);
        }
    }
}

}  // namespace
