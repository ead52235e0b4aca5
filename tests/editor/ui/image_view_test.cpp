// Zoom, scrolling and the pointer on an image window's view: what reaches
// the painting engine, the magnifier, the bars, the read-outs in the top
// bar, the eyedropper, the text box, and how the view is drawn.

#include "app/main_window_host.h"
#include "editor/paint_engine.h"
#include "editor/tool_state.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "editor/view_mapping.h"
#include "image_ui_fixture.h"
#include "support/engine_calls.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <cmath>

namespace {

using view_input::Button;

// Drives the view's handlers directly with view positions. A test changes the zoom by writing
// main->ZoomFactor and then calling set_zoom, and reads the outcome from the window, the top bar's
// labels or the recorded engine calls.
class ImageView : public ImageUiFixture {
protected:
    // A window showing a picture at 100 % that scrolls both ways.
    frm_img_tool* scrolling_window()
    {
        frm_img_tool* w = open(plain({300, 300}));
        // The large picture is put in after opening because a picture of that size would open
        // fitted, below 100 %.
        w->put_picture(quadrants({2000, 1500}), {});
        w->set_zoom(0, 0);
        return w;
    }
};

TEST_F(ImageView, StrokeReachesTheEngineAtRoundedPicturePoints)
{
    frm_img_tool* w = open(plain({200, 200}));
    engine_calls::watch();
    current_tool = tool_id::pen;
    w->PaintArea_MouseDown(Button::left, {10, 11});
    w->PaintArea_MouseMove({12, 13});
    w->PaintArea_MouseMove({21, 20});
    w->PaintArea_MouseUp(Button::left, {30, 30});
    // The odd positions come out even: 11 becomes 10, 13 becomes 12 and 21 becomes 20. The last
    // value is true for the press and the moves and false for the release that ends the stroke.
    const std::vector<paint::ToolCall> expected = {
        {10, 10, 100, true}, {12, 12, 100, true}, {20, 20, 100, true}, {30, 30, 100, false}};
    EXPECT_EQ(engine_calls::tool_calls(), expected);
    // The size runs from the press's rounded point 10, 10 to the last move at 21, 20, which gives
    // 11 and 10. The release at 30, 30 does not change it.
    EXPECT_EQ(label("lblArea"), QStringLiteral("11 x 10"));
}

TEST_F(ImageView, ZoomingAndOpeningPaintNothing)
{
    // Watching starts before the window opens, so that calls made by the opening itself would be
    // seen.
    engine_calls::watch();
    frm_img_tool* w = open(quadrants({2400, 1600}));
    main->ZoomFactor = 200;
    w->set_zoom(50, 50);
    EXPECT_TRUE(engine_calls::tool_calls().empty());
    EXPECT_GE(engine_calls::zoom_releases(), 2);
    EXPECT_EQ(w->GetZoomFactor(), 200);
    EXPECT_EQ(w->caption(), QStringLiteral("/pictures/test.png - 200%"));
    // Neither counts as a change: closing would ask nothing.
    EXPECT_FALSE(w->doc.dirty);
    EXPECT_FALSE(w->property(k_asks_before_closing).toBool());
}

TEST_F(ImageView, MainZoomOfZeroBecomesAHundred)
{
    frm_img_tool* w = open(plain({40, 40}));
    main->ZoomFactor = 0;
    w->set_zoom(0, 0);
    // The replacement is written back to the main window, not just used for this view.
    EXPECT_EQ(main->ZoomFactor, 100);
    EXPECT_EQ(w->GetZoomFactor(), 100);
}

TEST_F(ImageView, MagnifierStepsUpToThreeHundredAndDownToTen)
{
    frm_img_tool* w = open(plain({40, 30}));
    current_tool = tool_id::magnifier;
    w->doc.zoomin = true;
    QList<double> zooms;
    // From 100 in steps of 10, the twentieth click (index 19) reaches 300. The two clicks after it
    // show that the zoom stays there.
    for (int i = 0; i < 22; ++i) {
        click(w, {5, 5});
        zooms << w->GetZoomFactor();
    }
    EXPECT_EQ(zooms.first(), 110);
    EXPECT_EQ(zooms[19], 300);
    EXPECT_EQ(zooms.last(), 300);
    // A click at 300 % still reports; zooming changes nothing.
    main->ZoomFactor = 0;
    click(w, {5, 5});
    EXPECT_FALSE(w->doc.dirty);
    // The main zoom was set to 0 just before the click, so 300 here means that the click wrote the
    // window's zoom back.
    EXPECT_EQ(main->ZoomFactor, 300);
    EXPECT_EQ(label("lblZoom"), QStringLiteral("300 %"));

    // The right button zooms out, down to 10.
    for (int i = 0; i < 35; ++i)
        click(w, {5, 5}, Button::right);
    // From 300 down to 10 takes 29 clicks; the other six of the 35 must not go below.
    EXPECT_EQ(w->GetZoomFactor(), 10);
    EXPECT_EQ(main->ZoomFactor, 10);
    // Alt over the view turns a left click to zooming out.
    main->ZoomFactor = 100;
    w->set_zoom(0, 0);
    // True stands for Alt held and false for Alt let go. The first click goes from 100 to 90, the
    // one after the release from 90 back to 100.
    w->PaintArea_Key(true);
    click(w, {5, 5});
    EXPECT_EQ(w->GetZoomFactor(), 90);
    w->PaintArea_Key(false);
    click(w, {5, 5});
    EXPECT_EQ(w->GetZoomFactor(), 100);
    // A change of view, no edit: the engine never hears of the clicks, so
    // they leave the undo copy and the Edit menu alone.
    EXPECT_TRUE(engine_calls::tool_calls().empty());
}

TEST_F(ImageView, MagnifierClickInTheMiddleLeavesBothBarsAtHalf)
{
    frm_img_tool* w = scrolling_window();
    current_tool = tool_id::magnifier;
    w->doc.zoomin = true;
    const QSize inner = w->view_inner_size();
    click(w, {inner.width() / 2.0, inner.height() / 2.0});
    EXPECT_EQ(w->GetZoomFactor(), 110);
    // Without a range both bars would stand at 0, which is also half of 0, and the checks below
    // would prove nothing.
    ASSERT_GT(w->HScroll1->maximum(), 0);
    ASSERT_GT(w->VScroll1->maximum(), 0);
    EXPECT_NEAR(w->HScroll1->value(), w->HScroll1->maximum() / 2.0, 1.0);
    EXPECT_NEAR(w->VScroll1->value(), w->VScroll1->maximum() / 2.0, 1.0);
    EXPECT_TRUE(w->HScroll1->isVisible());
    // The view surface sits at minus the positions.
    EXPECT_EQ(w->PaintArea->pos(), QPoint(-w->HScroll1->value(), -w->VScroll1->value()));
}

TEST_F(ImageView, RealignKeepsOrMovesTheBars)
{
    frm_img_tool* w = scrolling_window();
    w->HScroll1->setValue(123);
    w->VScroll1->setValue(45);
    w->RealignZoom(-1, -1);
    EXPECT_EQ(w->HScroll1->value(), 123);
    EXPECT_EQ(w->VScroll1->value(), 45);
    EXPECT_EQ(w->PaintArea->pos(), QPoint(-123, -45));

    const struct {
        double fx, fy;
        double hx, hy;  // fraction of the range expected
    } rows[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {1.7, 2.5, 1, 1}, {0.25, -1, 0.25, 1}};
    // Fractions above 1 stop at the end of the range, and a negative one leaves its own bar alone.
    // The last row therefore depends on the row before it: the vertical bar is still at its end
    // from there.
    for (const auto& r : rows) {
        w->RealignZoom(r.fx, r.fy);
        EXPECT_EQ(w->HScroll1->value(), view::position_at(w->HScroll1->maximum(), r.hx)) << r.fx;
        EXPECT_EQ(w->VScroll1->value(), view::position_at(w->VScroll1->maximum(), r.hy)) << r.fy;
        EXPECT_TRUE(w->accepts_input());
        EXPECT_TRUE(w->isEnabled());
    }
}

TEST_F(ImageView, ScrollBarChangeMovesTheViewAndRedraws)
{
    frm_img_tool* w = scrolling_window();
    main->ZoomFactor = 200;
    w->set_zoom(0, 0);
    // Counted after the zoom has drawn, so that only a redraw caused by the bar can raise the
    // number.
    const int before = w->last_redraw().count;
    w->HScroll1->setValue(300);
    EXPECT_EQ(w->PaintArea->x(), -300);
    EXPECT_GT(w->last_redraw().count, before);
    EXPECT_TRUE(w->last_redraw().stretched);
    // The bar counts view pixels while the source is in picture pixels: 300 at 200 % corresponds
    // to 150 in the picture.
    EXPECT_EQ(w->last_redraw().source, view::visible_source(300, w->VScroll1->value(), w->Back->size(), 200));
}

TEST_F(ImageView, OnlyExactlyAHundredCopiesOneToOne)
{
    frm_img_tool* w = scrolling_window();
    // The second 100 follows a stretched zoom, to show that the plain copy comes back.
    const struct {
        double zoom;
        bool stretched;
    } rows[] = {{100, false}, {110, true}, {90, true}, {100, false}, {300, true}};
    for (const auto& r : rows) {
        main->ZoomFactor = r.zoom;
        w->set_zoom(0, 0);
        EXPECT_EQ(w->last_redraw().stretched, r.stretched) << r.zoom;
        if (r.stretched) {
            // Only the part under the viewport.
            const QSize vp = w->Back->size();
            // The larger the zoom, the less of the picture fits: at 300 % a viewport 600 pixels
            // wide shows at most 200 picture columns.
            EXPECT_LE(w->last_redraw().source.width(), std::lround(vp.width() * 100 / r.zoom)) << r.zoom;
        }
    }
}

TEST_F(ImageView, ReadOutsOfThePointer)
{
    frm_img_tool* w = scrolling_window();
    current_tool = tool_id::pen;
    const struct {
        double zoom;
        QPointF at;
        const char* coords;
    } rows[] = {{100, {10, 11}, "10, 11"}, {200, {10, 11}, "4, 5"}, {50, {10, 11}, "20, 22"}};
    for (const auto& r : rows) {
        main->ZoomFactor = r.zoom;
        w->set_zoom(0, 0);
        w->PaintArea_MouseMove(r.at);
        EXPECT_EQ(label("lblCoords"), QString::fromLatin1(r.coords)) << r.zoom;
    }
    // At 100 % the dragged distance can be read off directly: 40 - 10 is 30 and 30 - 10 is 20.
    main->ZoomFactor = 100;
    w->set_zoom(0, 0);
    w->PaintArea_MouseDown(Button::left, {10, 10});
    w->PaintArea_MouseMove({40, 30});
    EXPECT_EQ(label("lblArea"), QStringLiteral("30 x 20"));
    w->PaintArea_MouseUp(Button::left, {40, 30});
}

// The pen's right button draws nothing and changes nothing; its left
// button's dot marks the window changed, to be asked about at the close.
TEST_F(ImageView, OnlyTheDotOfTheLeftButtonMarksThePictureChanged)
{
    frm_img_tool* w = open(plain({40, 40}));
    current_tool = tool_id::pen;
    engine_calls::watch();
    // The right button has to come first, since the left button's dot sets the flag that this part
    // expects to be clear.
    click(w, {5, 5}, Button::right);
    EXPECT_FALSE(w->doc.dirty);
    EXPECT_FALSE(w->property(k_asks_before_closing).toBool());
    EXPECT_TRUE(engine_calls::tool_calls().empty());
    click(w, {5, 5});
    EXPECT_TRUE(w->doc.dirty);
    EXPECT_TRUE(w->property(k_asks_before_closing).toBool());
}

TEST_F(ImageView, MoveToolOutsideTheSelectionHidesItAfterTheUndoCopy)
{
    frm_img_tool* w = open(plain({100, 100}, Qt::white));
    current_tool = tool_id::move;
    w->doc.selected = plain({30, 40}, Qt::green);
    w->doc.selection = {10, 20, 30, 40};
    w->doc.select_area_shown = true;
    // Negative fractions keep the bars where they are; the call is made here to have select_area
    // worked out from the selection just set by hand.
    w->RealignZoom(-1, -1);
    EXPECT_EQ(w->doc.select_area, QRectF(10, 20, 30, 40));
    engine_calls::watch();
    // The selection spans 10 to 40 across and 20 to 60 down, so 80, 80 lies outside it.
    w->PaintArea_MouseDown(Button::left, {80, 80});
    EXPECT_FALSE(w->doc.select_area_shown);
    EXPECT_TRUE(engine_calls::tool_calls().empty());
    // The selection's size differs from the picture's 100 x 100, so the size alone tells which of
    // the two was copied.
    EXPECT_EQ(w->doc.undo.size(), QSize(30, 40)) << "the undo copy holds the floating selection";
    EXPECT_EQ(w->doc.undo.pixelColor(0, 0), QColor(Qt::green));
    w->PaintArea_MouseUp(Button::left, {80, 80});
}

TEST_F(ImageView, SelectionOutlineFollowsTheZoom)
{
    frm_img_tool* w = open(plain({100, 100}));
    w->doc.selected = plain({30, 40}, Qt::green);
    w->doc.selection = {10, 20, 30, 40};
    w->doc.select_area_shown = true;
    main->ZoomFactor = 200;
    w->set_zoom(0, 0);
    // The selection is kept in picture pixels and the outline in view pixels, so at 200 % each
    // number doubles.
    EXPECT_EQ(w->doc.select_area, QRectF(20, 40, 60, 80));
}

TEST_F(ImageView, EyedropperShowsThePixelUnderThePointer)
{
    QImage picture = plain({50, 40}, Qt::white);
    // Columns 0 to 24 become red and the rest stay white. Green tells the halves apart, being 0 in
    // red and 255 in white.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 25; ++x)
            picture.setPixelColor(x, y, Qt::red);
    frm_img_tool* w = open(picture);
    current_tool = tool_id::eyedropper;
    w->PaintArea_MouseMove({10, 10});
    EXPECT_EQ(label("lblRed"), QStringLiteral("255"));
    EXPECT_EQ(label("lblGreen"), QStringLiteral("0"));
    EXPECT_EQ(label("lblBlue"), QStringLiteral("0"));
    // At the right or bottom edge: nothing changes.
    for (QPointF at : {QPointF(51, 10), QPointF(10, 41), QPointF(60, 60)}) {
        w->PaintArea_MouseMove(at);
        // Still the red pixel's reading from the move before the loop.
        EXPECT_EQ(label("lblGreen"), QStringLiteral("0")) << at.x() << "," << at.y();
    }
    w->PaintArea_MouseMove({40, 10});
    EXPECT_EQ(label("lblGreen"), QStringLiteral("255"));
}

TEST_F(ImageView, TextBoxIsAsLargeAsItsWordAndAnM)
{
    frm_img_tool* w = open(plain({400, 300}));
    QFont font = w->TextInput->font();
    font.setPointSize(20);
    w->TextInput->setFont(font);
    // The box has to be visible here, because it follows its text only while it is shown.
    w->TextInput->show();
    const QList<const char*> words = {"Hi", "Jacketeer", ""};
    for (const char* word : words) {
        w->TextInput->setPlainText(QString::fromLatin1(word));
        QLabel probe;
        probe.setMargin(0);
        probe.setFont(font);
        // The extra M leaves room for the next letter and keeps the box from shrinking to no width
        // when the word is empty.
        probe.setText(QString::fromLatin1(word) + QStringLiteral("M"));
        probe.adjustSize();
        EXPECT_EQ(w->TextInput->size(), probe.size()) << word;
    }
    // Hidden, it keeps its size.
    const QSize kept = w->TextInput->size();
    w->TextInput->hide();
    w->TextInput->setPlainText(QStringLiteral("a much longer text than before"));
    EXPECT_EQ(w->TextInput->size(), kept);
}

TEST_F(ImageView, PointerShapeFollowsTheTool)
{
    frm_img_tool* w = open(plain({200, 200}));
    const struct {
        std::int16_t tool;
        bool zoomin;
        Qt::CursorShape shape;
    } rows[] = {
        {tool_id::move, false, Qt::SizeAllCursor},
        {tool_id::pen, false, Qt::BitmapCursor},
        {tool_id::magnifier, true, Qt::BitmapCursor},
    };
    for (const auto& r : rows) {
        current_tool = r.tool;
        main->last_tool = r.tool;
        w->doc.zoomin = r.zoomin;
        w->PaintArea_MouseMove({20, 20});
        // Every pointer made from a picture has the shape BitmapCursor, so this cannot tell the
        // pen from the magnifier; the pictures are compared below for that.
        EXPECT_EQ(w->PaintArea->cursor().shape(), r.shape) << r.tool;
    }
    // The magnifier's in and out pointers differ.
    const QImage in = w->PaintArea->cursor().pixmap().toImage();
    // Relies on the last row, which left the magnifier chosen and zooming in. The key alone must
    // change the pointer, with no move.
    w->PaintArea_Key(true);
    EXPECT_NE(w->PaintArea->cursor().pixmap().toImage(), in);
    // A drawing tool shows its own picture, one for each tool.
    current_tool = tool_id::pen;
    // The move makes the view take up the pointer of the tool just chosen.
    w->PaintArea_MouseMove({20, 20});
    const QImage pen = w->PaintArea->cursor().pixmap().toImage();
    EXPECT_EQ(pen, view_tool_cursor(tool_id::pen).pixmap().toImage());
    current_tool = tool_id::eraser;
    w->PaintArea_MouseMove({20, 20});
    EXPECT_NE(w->PaintArea->cursor().pixmap().toImage(), pen);
}

TEST_F(ImageView, GainingTheFocusShowsTheZoom)
{
    frm_img_tool* w = scrolling_window();
    main->ZoomFactor = 70;
    w->set_zoom(0, 0);
    // Emptied first, so that the text checked below can only come from the focus handler.
    main->set_editor_label(QStringLiteral("lblZoom"), QString());
    w->PaintArea_GotFocus();
    EXPECT_EQ(label("lblZoom"), QStringLiteral("70 %"));
}

}  // namespace
