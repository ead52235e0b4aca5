#include "editor/ui/tool_palette.h"

#include "app/guarded.h"
#include "app/main_window_host.h"
#include "editor/active_image_ops.h"
#include "editor/option_bar_rules.h"
#include "editor/tool_state.h"
#include "editor/ui/frm_img_toolbar.h"
#include "editor/ui/tool_pictures.h"
#include "platform/gui/look_button.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

using Look = LookButton::Look;

QPointer<frm_img_toolbar> g_toolbar;
QPointer<EtchedLine> g_top_bar_line;
// The main window whose bars wait for their first use.
QPointer<QWidget> g_deferred_for;

// The main window the option bars float over; nullptr without one.
QWidget* main_frame()
{
    return main_host().dialog_owner();
}

std::size_t at(int i)
{
    return static_cast<std::size_t>(i);
}

// One row of the main window's or the option bars' buttons, by index.
QList<LookButton*> tool_buttons()
{
    QList<LookButton*> row;
    if (main_frame())
        for (int i = 0; i < tool_id::count; ++i)
            row << main_host().tool_button(i);
    return row;
}

template <typename Get>
QList<LookButton*> toolbar_row(int count, Get get)
{
    QList<LookButton*> row;
    if (g_toolbar)
        for (int i = 0; i < count; ++i)
            row << get(*g_toolbar, i);
    return row;
}

void set_look(LookButton* button, Look look)
{
    if (button)
        button->set_look(look);
}

// The hover pass proper: a selected button is left alone, any other is
// raised under the pointer and flat elsewhere, every pass.
void hover_row(const QList<LookButton*>& row, const std::array<bool, pressed_flags>& pressed,
               std::optional<QPoint> pointer)
{
    const QPoint at_pointer = pointer ? *pointer : QCursor::pos();
    for (int i = 0; i < row.size(); ++i) {
        LookButton* b = row[i];
        if (!b || pressed[at(i)])
            continue;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        b->set_look(pointer_over(r, at_pointer) ? Look::raised : Look::flat);
    }
}

QList<QTimer*> editor_timers()
{
    QList<QTimer*> timers;
    if (QTimer* timer = main_host().tool_hover_timer())
        timers << timer;
    if (g_toolbar)
        timers << g_toolbar->CmdTimer() << g_toolbar->CircleTimer() << g_toolbar->BrushTimer();
    return timers;
}

// The etched line across the top of the top bar, its full inner width.
void draw_top_bar_line()
{
    QWidget* top_bar = main_host().editor_top_bar();
    if (!g_top_bar_line || !top_bar)
        return;
    g_top_bar_line->setGeometry(0, 0, top_bar->contentsRect().width(), 2);
    g_top_bar_line->update();
}

// A popup's place: a left edge in twips of the main window's client area
// and a top in twips, as the main window's own pixels.
void move_popup(QWidget* popup, double left, double top)
{
    popup->move(main_host().client_origin() + QPoint(twips::to_px(left), twips::to_px(top)));
}

double left_bar_width()
{
    QWidget* left_bar = main_host().editor_left_bar();
    return left_bar ? twips::to_twips(left_bar->width()) : 0;
}

}  // namespace

namespace {

void build_image_toolbars();

}  // namespace

frm_img_toolbar* img_toolbar()
{
    if (!g_toolbar && main_frame() && g_deferred_for == main_frame())
        build_image_toolbars();
    return g_toolbar;
}

void defer_image_toolbars()
{
    if (!main_frame())
        return;
    reset_tool_settings();
    if (!g_toolbar)
        g_deferred_for = main_frame();
}

void setup_image_toolbars()
{
    if (!main_frame())
        return;
    QApplication::processEvents();
    build_image_toolbars();
}

namespace {

void build_image_toolbars()
{
    g_deferred_for = nullptr;
    // The window and its popups, children of the main window's own window:
    // they float over the top bar and the image windows. Hidden.
    if (!g_toolbar)
        g_toolbar = new frm_img_toolbar(main_frame());
    frm_img_toolbar& tb = *g_toolbar;
    tb.selector()->hide();
    tb.fonts()->hide();
    tb.font_styles()->hide();

    reset_tool_settings();

    tb.CmdFont()->set_look(Look::raised);
    tb.CmdFontStyle()->set_look(Look::raised);
    for (int i = 0; i < 2; ++i)
        tb.CmdButton(i)->set_look(Look::raised);
    for (int i = 0; i < setting_id::used; ++i)
        tb.DrawButton(i, false);

    // The etched lines of the top bar and the coordinates box; those of the
    // colour boxes' panel and the separator strips are the panes' own.
    MainWindowHost& host = main_host();
    QWidget* top_bar = host.editor_top_bar();
    QWidget* coords = host.coords_box();
    // A main window without the editor's panes keeps the bars in their own
    // hidden window.
    if (!top_bar || !coords)
        return;
    if (!g_top_bar_line) {
        g_top_bar_line = new EtchedLine(Qt::Horizontal, top_bar);
        g_top_bar_line->setObjectName("TopBarLine");
        auto* coords_line = new EtchedLine(Qt::Vertical, coords);
        coords_line->setObjectName("CoordsInfoLine");
        coords_line->setGeometry(0, 0, 2, coords->height());
    }
    draw_top_bar_line();

    // The bars into the top bar, 5 pixels from the left and 3 from the top.
    for (int i = 0; i < tool_id::count; ++i) {
        QWidget* bar = tb.DrawToolbar(i);
        const bool shown = !bar->isHidden();
        bar->setParent(top_bar);
        bar->move(5, 3);
        bar->setVisible(shown);
    }

    // The tool buttons: their pictures and clicks, and the hover pass of
    // their timer.
    for (int i = 0; i < tool_id::count; ++i) {
        LookButton* b = host.tool_button(i);
        if (!b)
            continue;
        b->set_picture(tool_picture(i));
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(b, &QAbstractButton::clicked, b, [i] { tool_button_Click(static_cast<std::int16_t>(i)); });
    }
    if (QTimer* timer = host.tool_hover_timer()) {
        QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
        QObject::connect(timer, &QTimer::timeout, timer, [] { hover_tool_buttons(); });
    }
}

}  // namespace

void reset_tool_settings()
{
    reset_tool_setting_values();
    if (!g_toolbar)
        return;
    for (int entry = 0; entry < setting_id::used; ++entry)
        if (QLabel* l = g_toolbar->lblSelector(entry))
            l->setText(value_caption(tool_settings[at(entry)].value, value_unit(entry)));
}

void select_tool(std::int16_t tool)
{
    const int old = current_tool;
    if (g_toolbar) {
        if (QWidget* bar = g_toolbar->DrawToolbar(old))
            bar->hide();
        if (QWidget* bar = g_toolbar->DrawToolbar(tool))
            bar->show();
    }
    set_look(main_host().tool_button(old), Look::flat);
    tool_pressed[at(old)] = false;
    tool_pressed[at(tool)] = true;
    current_tool = tool;
    set_look(main_host().tool_button(tool), Look::sunken);

    // From here on the active image window is reached: with none, nothing
    // happens; a failure leaves the next step to run.
    if (active_image_ops().set_pointer) {
        const QCursor cursor = g_toolbar ? g_toolbar->MyCursor(tool) : tool_cursor(tool);
        guarded("tool pointer", [&cursor] { active_image_ops().set_pointer(cursor); });
    }
    if (tool != tool_id::text && active_image_ops().drop_text)
        guarded("drop text", [] { active_image_ops().drop_text(); });
    place_coords_box();
    if (g_toolbar)
        g_toolbar->UnClickButton();
}

void place_coords_box()
{
    // The coordinates box at the right end of the top bar, never over the
    // option bar.
    const QRect bar = current_option_bar();
    main_host().place_coords_box(bar.isEmpty() ? std::nullopt : std::optional<double>(bar.left() + bar.width()));
}

void select_shape_style(std::int16_t style)
{
    // The ellipse row's old button turns flat at its next hover pass.
    if (g_toolbar)
        set_look(g_toolbar->Cmd(shape_style), Look::flat);
    style_pressed[at(shape_style)] = false;
    style_pressed[at(style)] = true;
    shape_style = style;
    if (g_toolbar) {
        set_look(g_toolbar->Cmd(style), Look::sunken);
        set_look(g_toolbar->Cmd2(style), Look::sunken);
    }
}

void select_pen_type(std::int16_t type)
{
    if (g_toolbar)
        set_look(g_toolbar->Cmd3(pen_type), Look::flat);
    pen_pressed[at(pen_type)] = false;
    pen_pressed[at(type)] = true;
    pen_type = type;
    if (g_toolbar)
        set_look(g_toolbar->Cmd3(type), Look::sunken);
}

void tool_button_Click(std::int16_t index)
{
    MainWindowHost& host = main_host();
    if (!host.dialog_owner())
        return;
    // Leaving the text tool chosen by its button draws the pending text.
    if (host.last_tool() == tool_id::text) {
        if (g_toolbar)
            g_toolbar->ApplyText();
        if (active_image_ops().drop_text)
            guarded("drop text", [] { active_image_ops().drop_text(); });
    } else if (index == tool_id::magnifier && active_image_ops().set_zoom_in) {
        guarded("zoom in", [] { active_image_ops().set_zoom_in(); });
    }
    select_tool(index);
    host.set_last_tool(index);
}

void start_image_tool()
{
    img_toolbar();
    select_tool(0);
    select_shape_style(0);
    select_pen_type(0);
    for (QTimer* t : editor_timers())
        t->start();
}

void stop_editor_timers()
{
    for (QTimer* t : editor_timers())
        t->stop();
}

QRect current_option_bar()
{
    if (!g_toolbar)
        return {};
    QWidget* bar = g_toolbar->DrawToolbar(current_tool);
    return bar ? bar->geometry() : QRect();
}

void close_tool_windows()
{
    if (!g_toolbar)
        return;
    // The drop-downs up and the font lists closed with them, so that their
    // buttons agree with the hidden popups.
    g_toolbar->UnClickButton();
    g_toolbar->selector()->hide();
    if (g_toolbar->fonts_shown())
        g_toolbar->ShowHideFonts();
    if (g_toolbar->font_style_shown())
        g_toolbar->ShowHideFontStyle();
    g_toolbar->fonts()->hide();
    g_toolbar->font_styles()->hide();
}

void show_value_selector(int entry)
{
    if (!g_toolbar || !main_frame())
        return;
    LookButton* drop_down = g_toolbar->CmdDropDown(entry);
    frm_img_selector* selector = g_toolbar->selector();
    if (!drop_down || !selector)
        return;
    const double left =
        value_selector_left(drop_down->x(), drop_down->width(), twips::to_twips(selector->width()), left_bar_width());
    move_popup(selector, left, k_value_selector_top);
    const tool_setting& s = tool_settings[at(entry)];
    QWidget* block = selector->block();
    const QWidget* bar = selector->bar();
    block->move(static_cast<int>(std::lround(selector_block_left(bar->x(), bar->width(), block->width(), s))),
                block->y());
    if (QLabel* l = g_toolbar->lblSelector(entry))
        l->setText(value_caption(s.value, value_unit(entry)));
    selector->show();
    selector->raise();
    block->setFocus();
    selector->tag = QString::number(entry);
}

namespace {

void show_font_popup(QWidget* popup, QWidget* button)
{
    if (!g_toolbar || !main_frame() || !popup || !button)
        return;
    const double left = font_popup_left(button->x(), button->width(), current_option_bar().left(),
                                        twips::to_twips(popup->width()), left_bar_width());
    move_popup(popup, left, k_font_popup_top);
    popup->show();
    popup->raise();
}

}  // namespace

void show_font_list()
{
    if (g_toolbar)
        show_font_popup(g_toolbar->fonts(), g_toolbar->CmdFont());
}

void show_font_style_list()
{
    if (g_toolbar)
        show_font_popup(g_toolbar->font_styles(), g_toolbar->CmdFontStyle());
}

void hover_tool_buttons(std::optional<QPoint> pointer)
{
    hover_row(tool_buttons(), tool_pressed, pointer);
    draw_top_bar_line();
}

void hover_rect_style_buttons(std::optional<QPoint> pointer)
{
    hover_row(toolbar_row(shape_style_id::count, [](frm_img_toolbar& t, int i) { return t.Cmd(i); }), style_pressed,
              pointer);
}

void hover_ellipse_style_buttons(std::optional<QPoint> pointer)
{
    hover_row(toolbar_row(shape_style_id::count, [](frm_img_toolbar& t, int i) { return t.Cmd2(i); }), style_pressed,
              pointer);
}

void hover_pen_type_buttons(std::optional<QPoint> pointer)
{
    hover_row(toolbar_row(pen_type_id::count, [](frm_img_toolbar& t, int i) { return t.Cmd3(i); }), pen_pressed,
              pointer);
}
