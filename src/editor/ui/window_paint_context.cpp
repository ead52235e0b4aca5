/*
 * Carries the painting engine's requests to the widgets around one image window, and the answers
 * back. Colours come from the colour pane, scroll position and size from the window, and the text
 * font from the tool bar. Undo and Redo take two steps: the state is recorded in the window's
 * document, and the menu follows only if that window is active; show_undo_offer brings the menu up
 * to date for a window from its record. The context holds the window by reference, so the window
 * must outlive it.
 */
#include "editor/ui/window_paint_context.h"

#include "app/main_window_host.h"
#include "app/value_convert.h"
#include "editor/color_maths.h"
#include "editor/color_pane.h"
#include "editor/ui/color_pane_ui.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/frm_img_toolbar.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/tool_palette.h"
#include "platform/prompter.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

void set_item_enabled(const char* name, bool on)
{
    // A name the main window has no item for is passed over silently.
    if (QAction* item = main_host().menu_item(QString::fromLatin1(name)))
        item->setEnabled(on);
}

}  // namespace

void set_edit_undo_enabled(bool on)
{
    set_item_enabled("mnu_edit_undo", on);
}

void set_edit_redo_enabled(bool on)
{
    set_item_enabled("mnu_edit_redo", on);
}

void offer_undo(frm_img_tool& window, bool undo, bool redo)
{
    window.doc.undo_offered = undo;
    window.doc.redo_offered = redo;
    // An inactive window must not change the menu, which speaks for the active one; its own flags
    // are already stored above.
    if (active_image_window() == &window)
        show_undo_offer(window);
}

void show_undo_offer(const frm_img_tool& window)
{
    set_edit_undo_enabled(window.doc.undo_offered);
    set_edit_redo_enabled(window.doc.redo_offered);
}

std::int32_t WindowPaintContext::foreground() const
{
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::foreground();
}

std::int32_t WindowPaintContext::background() const
{
    return ::background();
}

void WindowPaintContext::take_color(std::int32_t value)
{
    ColorPane& pane = color_pane();
    // The colour goes to whichever box is selected in the pane, and is stored before the bars and
    // the gradient are redrawn.
    pane.set_box_color(pane.selected_color_box, value);
    set_color_bars();
    draw_gradient_bar();
    update_editor_colors();
}

void WindowPaintContext::set_angle_readout(const QString& text, bool centred)
{
    if (frm_img_toolbar* bars = img_toolbar()) {
        bars->lblAngle()->setText(text);
        bars->lblAngle()->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    }
}

void WindowPaintContext::set_undo_enabled(bool on)
{
    // The other flag is passed on as recorded, so that changing Undo leaves Redo as it was.
    offer_undo(m_window, on, m_window.doc.redo_offered);
}

void WindowPaintContext::set_redo_enabled(bool on)
{
    offer_undo(m_window, m_window.doc.undo_offered, on);
}

bool WindowPaintContext::confirm_crop()
{
    return prompter().message(QStringLiteral("Are you sure you wish to crop?"), PromptButtons::yes_no,
                              PromptIcon::warning, QStringLiteral("Crop?")) == PromptAnswer::yes;
}

QPoint WindowPaintContext::scroll() const
{
    return {m_window.HScroll1->value(), m_window.VScroll1->value()};
}

QSize WindowPaintContext::visible() const
{
    return m_window.Back->size();
}

void WindowPaintContext::realign(double fx, double fy)
{
    m_window.fit_view_to_picture();
    m_window.RealignZoom(fx, fy);
}

void WindowPaintContext::repaint()
{
    m_window.redraw_view();
}

QString WindowPaintContext::text_font_name() const
{
    // The label's text carries one extra character in front, which is cut off to leave the name.
    if (frm_img_toolbar* bars = img_toolbar())
        return bars->LblFont()->text().mid(1);
    return {};
}

void WindowPaintContext::show_text_box(QPointF view_at, const QFont& font, std::int32_t text_color,
                                       std::int32_t back_color)
{
    m_window.TextInput->setFont(font);
    m_window.lblTextSize->setFont(font);
    set_text_box_colors(&m_window, QColor(color_value::to_rgb(text_color)), QColor(color_value::to_rgb(back_color)));
    // Position halves go to the even neighbour (10.5 gives 10), then the surface's edge is added,
    // because view positions count from inside it.
    m_window.TextInput->move(static_cast<int>(convert::round_half_even(view_at.x())) + ImageViewSurface::k_edge,
                             static_cast<int>(convert::round_half_even(view_at.y())) + ImageViewSurface::k_edge);
    m_window.doc.text_shown = true;
    m_window.TextInput->show();
    m_window.TextInput->raise();
    m_window.TextInput_Key();
    m_window.TextInput->setFocus();
}
