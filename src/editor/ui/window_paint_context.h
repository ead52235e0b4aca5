#pragma once
// The painting engine's world around one image window: the colour pane,
// the gradient read-out on the tool bar, the Edit menu's Undo and Redo, the
// crop question, the window's view and its text box.

#include "editor/paint_engine.h"

class frm_img_tool;

class WindowPaintContext final : public paint::PaintContext {
public:
    explicit WindowPaintContext(frm_img_tool& window) : m_window(window) {}

    std::int32_t foreground() const override;
    std::int32_t background() const override;
    void take_color(std::int32_t value) override;
    void set_angle_readout(const QString& text, bool centred) override;
    void set_undo_enabled(bool on) override;
    void set_redo_enabled(bool on) override;
    bool confirm_crop() override;
    QPoint scroll() const override;
    QSize visible() const override;
    void realign(double fx, double fy) override;
    void repaint() override;
    QString text_font_name() const override;
    void show_text_box(QPointF view_at, const QFont& font, std::int32_t text_color, std::int32_t back_color) override;

private:
    frm_img_tool& m_window;
};

// The Edit menu's Undo and Redo items as such.
void set_edit_undo_enabled(bool on);
void set_edit_redo_enabled(bool on);

// What the window offers of Undo and Redo, kept with its picture and shown
// in the Edit menu while it is the active window.
void offer_undo(frm_img_tool& window, bool undo, bool redo);
// The Edit menu shows what the window offers (it has become the active one).
void show_undo_offer(const frm_img_tool& window);
