// The painting tools on the real main window's image window: the pointer
// on the view, the colour pane, the option bars and the Edit menu, each
// checked by probes of the picture.

#include "app/main_window_host.h"
#include "editor/color_maths.h"
#include "editor/color_pane.h"
#include "editor/editor_provider.h"
#include "editor/tool_state.h"
#include "editor/ui/color_pane_ui.h"
#include "editor/ui/edit_menu.h"
#include "editor/ui/frm_img_toolbar.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/text_box.h"
#include "editor/ui/tool_palette.h"
#include "image_ui_fixture.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

using view_input::Button;

class PaintToolsWindow : public ImageUiFixture {
protected:
    void SetUp() override
    {
        ImageUiFixture::SetUp();
        // The option bars, as the start-up makes them.
        editor_provider().setup_image_toolbars();
        ASSERT_NE(img_toolbar(), nullptr);
    }
    static void drag(frm_img_tool* w, QPointF from, QPointF to)
    {
        w->PaintArea_MouseDown(Button::left, from);
        w->PaintArea_MouseMove((from + to) / 2);
        w->PaintArea_MouseMove(to);
        w->PaintArea_MouseUp(Button::left, to);
    }
    static bool enabled(const char* item) { return main_host().menu_item(QString::fromLatin1(item))->isEnabled(); }
    static void colours(QColor fore, QColor back)
    {
        color_pane().set_box_color(0, color_value::from_color(fore));
        color_pane().set_box_color(1, color_value::from_color(back));
    }
};

TEST_F(PaintToolsWindow, BorderAndFillBoxThenFillUndoRedo)
{
    frm_img_tool* w = open(plain({200, 150}));
    colours(Qt::red, Qt::blue);
    select_tool(tool_id::rectangle);
    shape_style = shape_style_id::border_and_fill;
    drag(w, {20, 20}, {80, 60});
    const QImage& p = w->doc.picture;
    EXPECT_EQ(p.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(p.pixel(80, 40), qRgb(255, 0, 0));
    EXPECT_EQ(p.pixel(50, 40), qRgb(0, 0, 255));
    EXPECT_EQ(p.pixel(90, 40), qRgb(255, 255, 255));
    EXPECT_TRUE(enabled("mnu_edit_undo"));
    EXPECT_FALSE(enabled("mnu_edit_redo"));

    colours(QColor(0, 255, 0), Qt::blue);
    select_tool(tool_id::flood_fill);
    click(w, {50, 40});
    EXPECT_EQ(w->doc.picture.pixel(50, 40), qRgb(0, 255, 0));
    EXPECT_EQ(w->doc.picture.pixel(21, 21), qRgb(0, 255, 0));
    EXPECT_EQ(w->doc.picture.pixel(20, 20), qRgb(255, 0, 0));

    // The Edit menu's commands (the fixture builds its main window after
    // the editor's services, so its items carry no connection here).
    edit_undo();
    EXPECT_EQ(w->doc.picture.pixel(50, 40), qRgb(0, 0, 255));
    EXPECT_EQ(w->doc.picture.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_TRUE(enabled("mnu_edit_redo"));
    edit_redo();
    EXPECT_EQ(w->doc.picture.pixel(50, 40), qRgb(0, 255, 0));
}

// An opened picture is held once: its undo copy shares its pixels until the
// first change, which takes a copy of its own. Undo then, or right after
// opening, gives the picture exactly as it was opened.
TEST_F(PaintToolsWindow, AnOpenedPictureIsHeldOnceUntilItsFirstChange)
{
    const QImage opened = quadrants({200, 150}).convertToFormat(QImage::Format_RGB32);
    for (const bool change_first : {false, true}) {
        SCOPED_TRACE(change_first ? "undo after a change" : "undo right after opening");
        frm_img_tool* w = open(opened);
        const ImageDoc& doc = w->doc;
        ASSERT_EQ(doc.picture, opened);
        EXPECT_EQ(doc.undo.constBits(), doc.picture.constBits()) << "one buffer after opening";
        EXPECT_EQ(doc.undo, opened);

        if (change_first) {
            colours(Qt::red, Qt::blue);
            select_tool(tool_id::rectangle);
            shape_style = shape_style_id::border_and_fill;
            drag(w, {20, 20}, {80, 60});
            ASSERT_NE(doc.picture, opened);
            EXPECT_NE(doc.undo.constBits(), doc.picture.constBits()) << "the change took its own copy";
            EXPECT_EQ(doc.undo, opened);
        }
        edit_undo();
        EXPECT_EQ(doc.picture, opened);
        w->set_dirty(false);
        close(w);
    }
}

// Dark pixels of the view surface in a column between two rows (view
// pixels): the inverted rubber band over a white picture.
int dark_in_column(frm_img_tool* w, int x, int top, int bottom)
{
    const QImage shot = w->PaintArea->grab().toImage();
    int dark = 0;
    for (int y = top; y <= bottom; ++y)
        dark += qGray(shot.pixel(x + ImageViewSurface::k_edge, y + ImageViewSurface::k_edge)) < 60 ? 1 : 0;
    return dark;
}

TEST_F(PaintToolsWindow, RubberBandsShowWhileDragging)
{
    frm_img_tool* w = open(plain({200, 150}));
    main_host().set_zoom_factor(100);
    w->set_zoom(0, 0);
    colours(Qt::red, Qt::blue);
    // The rectangle's, the ellipse's and the straight line's band, each
    // crossing column 50 near row 20 while the drag runs, gone after it.
    const struct {
        std::int16_t tool;
        QPointF from;
        QPointF to;
    } cases[] = {
        {tool_id::rectangle, {20, 20}, {80, 60}},
        {tool_id::ellipse, {20, 20}, {80, 60}},
        {tool_id::pen, {20, 20}, {80, 20}},
        {tool_id::gradient, {20, 20}, {80, 20}},
    };
    pen_type = pen_type_id::straight_line;
    for (const auto& c : cases) {
        w->put_picture(plain({200, 150}), {});
        w->set_zoom(0, 0);
        select_tool(c.tool);
        EXPECT_EQ(dark_in_column(w, 50, 15, 25), 0) << c.tool;
        w->PaintArea_MouseDown(Button::left, c.from);
        w->PaintArea_MouseMove(c.to);
        EXPECT_GT(dark_in_column(w, 50, 15, 25), 0) << c.tool;
        w->PaintArea_MouseUp(Button::left, c.to);
        EXPECT_FALSE(w->doc.draw_box || w->doc.draw_circle || w->doc.follow_line) << c.tool;
    }
}

TEST_F(PaintToolsWindow, GradientShowsItsAngleThenTheEyedropperPicksABand)
{
    frm_img_tool* w = open(plain({100, 40}));
    main_host().set_zoom_factor(100);
    w->set_zoom(0, 0);
    ASSERT_EQ(w->GetZoomFactor(), 100);
    colours(Qt::black, Qt::white);
    select_tool(tool_id::gradient);
    QLabel* angle = img_toolbar()->lblAngle();
    w->PaintArea_MouseDown(Button::left, {20, 20});
    w->PaintArea_MouseMove({70, 20});
    EXPECT_EQ(angle->text(), QStringLiteral("0 \u00B0 "));
    EXPECT_TRUE(angle->alignment() & Qt::AlignRight);
    w->PaintArea_MouseUp(Button::left, {70, 20});
    EXPECT_EQ(angle->text(), QStringLiteral("N/A"));
    EXPECT_TRUE(angle->alignment() & Qt::AlignHCenter);
    // Black at the press, white from the end on, greys between.
    const QImage& p = w->doc.picture;
    EXPECT_EQ(p.pixel(19, 5), qRgb(0, 0, 0));
    EXPECT_EQ(p.pixel(76, 5), qRgb(255, 255, 255));
    EXPECT_EQ(p.pixel(90, 5), qRgb(255, 255, 255));
    for (int x = 20; x < 76; ++x)
        EXPECT_LE(qRed(p.pixel(x - 1, 5)), qRed(p.pixel(x, 5))) << x;
    const int middle = qRed(p.pixel(45, 5));
    EXPECT_GT(middle, 100);
    EXPECT_LT(middle, 160);
    EXPECT_EQ(p.pixel(45, 5), p.pixel(45, 35));

    select_tool(tool_id::eyedropper);
    click(w, {45, 5});
    EXPECT_EQ(foreground(), color_value::build(middle, middle, middle));
    EXPECT_EQ(w->doc.draw_color, QColor(middle, middle, middle));
    EXPECT_EQ(background(), color_value::white);
    // The bars show the picked colour; the typing box writes in it.
    EXPECT_EQ(color_pane().lbl_color[0], QString::number(middle));
    EXPECT_EQ(w->TextInput->palette().color(QPalette::Text), QColor(middle, middle, middle));
    EXPECT_EQ(w->TextInput->palette().color(QPalette::Base), QColor(Qt::white));

    // With the background box selected the background takes the colour;
    // the foreground and the picture's drawing colour stay.
    color_pane().selected_color_box = 1;
    // View (20, 5) is picture (20, 4), near the ramp's dark end.
    click(w, {20, 5});
    const QRgb dark = p.pixel(20, 4);
    ASSERT_LT(qRed(dark), middle);
    EXPECT_EQ(background(), color_value::from_rgb(dark));
    EXPECT_EQ(foreground(), color_value::build(middle, middle, middle));
    EXPECT_EQ(w->doc.draw_color, QColor(middle, middle, middle));
    EXPECT_EQ(w->TextInput->palette().color(QPalette::Base), QColor(dark));
}

TEST_F(PaintToolsWindow, AirbrushTwiceAtOnePoint)
{
    frm_img_tool* w = open(plain({100, 100}, Qt::black));
    colours(Qt::red, Qt::white);
    select_tool(tool_id::airbrush);
    click(w, {50, 50});
    EXPECT_EQ(w->doc.picture.pixel(50, 50), qRgb(34, 0, 0));
    click(w, {50, 50});
    EXPECT_EQ(w->doc.picture.pixel(50, 50), qRgb(63, 0, 0));
    // The rim of the size-10 stamp is untouched.
    EXPECT_EQ(w->doc.picture.pixel(50, 61), qRgb(0, 0, 0));
}

TEST_F(PaintToolsWindow, TwoTextLinesAppliedAtTwoHundredPercent)
{
    frm_img_tool* w = open(plain({200, 150}));
    colours(Qt::black, Qt::white);
    w->doc.zoom = 200;
    main_host().set_zoom_factor(200);
    w->set_zoom(0, 0);
    ASSERT_EQ(w->GetZoomFactor(), 200);
    select_tool(tool_id::text);
    tool_settings[setting_id::text_size].value = 12;
    // The pixel under view (40.5, 60.5) at 200 % is (20, 30).
    click(w, {40.5, 60.5});
    ASSERT_TRUE(w->TextInput->isVisible());
    EXPECT_EQ(w->TextInput->pos() - QPoint(ImageViewSurface::k_edge, ImageViewSurface::k_edge), QPoint(40, 60));
    EXPECT_DOUBLE_EQ(w->TextInput->font().pointSizeF(), 24);
    w->TextInput->setPlainText(QStringLiteral("HH\nHH"));
    apply_text(*w);
    EXPECT_FALSE(w->TextInput->isVisible());
    // Ink in two bands of rows, both starting near x 20.
    const QImage& p = w->doc.picture;
    QList<int> inked_rows;
    int left = p.width();
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (qGray(p.pixel(x, y)) < 100) {
                if (inked_rows.isEmpty() || inked_rows.last() != y)
                    inked_rows << y;
                left = std::min(left, x);
            }
    ASSERT_FALSE(inked_rows.isEmpty());
    EXPECT_GE(left, 20);
    EXPECT_LE(left, 23);
    EXPECT_GE(inked_rows.first(), 30);
    int gaps = 0;
    for (int i = 1; i < inked_rows.size(); ++i)
        gaps += inked_rows[i] != inked_rows[i - 1] + 1 ? 1 : 0;
    EXPECT_EQ(gaps, 1);
}

// Each image window's picture takes the foreground at every click on its own
// view: a colour chosen while another window was active reaches this one's
// picture at its next click, and its pending text is laid down in it.
TEST_F(PaintToolsWindow, AClickHereTakesAColourChosenInAnotherWindow)
{
    frm_img_tool* a = open(plain({200, 150}), QStringLiteral("/pictures/a.png"));
    frm_img_tool* b = open(plain({200, 150}), QStringLiteral("/pictures/b.png"));
    a->show_window();
    settle();
    ASSERT_EQ(active_image_window(), a);
    colours(Qt::red, Qt::white);
    update_editor_colors();
    select_tool(tool_id::text);
    tool_settings[setting_id::text_size].value = 14;
    click(a, {20, 20});
    ASSERT_TRUE(a->TextInput->isVisible());
    a->TextInput->setPlainText(QStringLiteral("HH"));

    // Blue chosen while b is the active window: the pane hands it to b alone.
    b->show_window();
    settle();
    ASSERT_EQ(active_image_window(), b);
    select_tool(tool_id::pen);
    colours(Qt::blue, Qt::white);
    update_editor_colors();

    a->show_window();
    settle();
    ASSERT_EQ(active_image_window(), a);
    click(a, {180, 130});
    EXPECT_EQ(a->doc.picture.pixel(180, 130), qRgb(0, 0, 255)) << "the pen itself draws blue";
    apply_text(*a);
    ASSERT_FALSE(a->TextInput->isVisible());
    int blue = 0;
    int red = 0;
    const QImage& p = a->doc.picture;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x) {
            const QColor c = p.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 100)
                ++blue;
            if (c.red() > 200 && c.blue() < 100)
                ++red;
        }
    EXPECT_GT(blue, 10) << "the text in the colour of the last click on its window";
    EXPECT_EQ(red, 0);
}

}  // namespace
