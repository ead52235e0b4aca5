/*
 * Runs the current tool on a document and keeps its picture, floating selection and single undo
 * copy in step. A pointer step builds a ToolFrame aimed at the selection or the picture, the tool
 * draws on that surface, and finish() lays the selection back before repainting. make_undo must
 * run before a change for swap_undo to bring the earlier state back. The drawing state lives in
 * ImageDoc, so it lasts from one step of a drag to the next.
 */
#include "editor/paint_engine.h"

#include "app/value_convert.h"
#include "editor/color_maths.h"
#include "editor/raster.h"
#include "editor/tool_state.h"
#include "editor/tools/paint_tools.h"

#include <array>

namespace paint {

namespace {

// Borrowed and never deleted here: a watcher must be unset before it is destroyed.
CallWatcher* call_watcher = nullptr;

// Indexed by tool number, so the null at 2 also keeps the later tools at their places.
constexpr std::array<ToolEntry, 14> k_tools = {
    move_tool, pen_tool,        nullptr,        flood_fill_tool, gradient_tool,   select_area_tool, airbrush_tool,
    crop_tool, eyedropper_tool, rectangle_tool, ellipse_tool,    soft_brush_tool, text_tool,        eraser_tool,
};

// The world of a picture without a window: nothing to show, nothing asked
// (the crop question answered No).
struct SilentContext final : PaintContext {
    std::int32_t foreground() const override { return 0; }
    std::int32_t background() const override { return 0x00FFFFFF; }
    void take_color(std::int32_t) override {}
    void set_angle_readout(const QString&, bool) override {}
    void set_undo_enabled(bool) override {}
    void set_redo_enabled(bool) override {}
    bool confirm_crop() override { return false; }
    QPoint scroll() const override { return {}; }
    QSize visible() const override { return {}; }
    void realign(double, double) override {}
    void repaint() override {}
    QString text_font_name() const override { return {}; }
    void show_text_box(QPointF, const QFont&, std::int32_t, std::int32_t) override {}
};

PaintContext& context_of(ImageDoc& doc)
{
    static SilentContext silent;
    return doc.context ? *doc.context : silent;
}

void closing_step(PaintContext& ctx)
{
    ctx.set_undo_enabled(true);
    ctx.set_redo_enabled(false);
}

}  // namespace

ToolEntry tool_entry(int tool)
{
    if (tool < 0 || tool >= static_cast<int>(k_tools.size()))
        return nullptr;
    return k_tools[static_cast<std::size_t>(tool)];
}

QPointF ToolFrame::position() const
{
    // The position is kept in the document because a frame lasts for one call, while a drag spans
    // many.
    return on_selection ? doc.selected_draw_position : doc.draw_position;
}

void ToolFrame::set_position(QPointF p)
{
    (on_selection ? doc.selected_draw_position : doc.draw_position) = p;
}

void ToolFrame::finish()
{
    // The selection goes down first, since the repaint shows doc.picture, which lacks the new
    // strokes until then.
    refresh_view(doc);
    ctx.repaint();
}

void apply_tool(ImageDoc& doc, PaintContext& ctx, int x, int y, double zoom, bool held)
{
    if (call_watcher)
        call_watcher->tool_called({x, y, zoom, held});
    // Read anew at each step, so a colour changed between two steps takes effect at the next.
    doc.draw_color = QColor(color_value::to_rgb(ctx.foreground()));
    ToolFrame frame{doc, ctx, zoom, &doc.picture, {}, false};
    if (doc.select_area_shown) {
        frame.surface = &doc.selected;
        // With the selection at (40, 30), local() turns picture position (45, 32) into (5, 2) on
        // the selection.
        frame.offset = doc.selection.topLeft();
        frame.on_selection = true;
    }
    if (ToolEntry entry = tool_entry(current_tool))
        entry(frame, x, y, held);
    closing_step(ctx);
}

void apply_tool(ImageDoc& doc, int x, int y, double zoom, bool held)
{
    apply_tool(doc, context_of(doc), x, y, zoom, held);
}

void zoom_release(ImageDoc& doc, PaintContext& ctx)
{
    if (call_watcher)
        call_watcher->zoom_released();
    if (current_tool == tool_id::move && doc.select_area_shown) {
        // The selection laid again where it lies; its outline at the new
        // zoom.
        const double z = doc.zoom / 100;
        // Worked out from the selection's picture rectangle, not from the old outline, so repeated
        // zooming adds up no error. At zoom 200 a selection at (10, 20) sized 30 × 40 gets an
        // outline at (20, 40) sized 60 × 80.
        doc.select_area =
            QRectF(doc.selection.x() * z, doc.selection.y() * z, doc.selection.width() * z, doc.selection.height() * z);
        refresh_view(doc);
    }
    if (doc.text_shown) {
        // A shown typing box at its picture place and size at the new zoom;
        // a hidden one stays hidden.
        const QPointF at = doc.text_at * doc.zoom / 100;
        // The zoom goes into a copy, so doc.font keeps its picture size: 12 points show as 18 at
        // zoom 150. A font sized in pixels reports a point size of -1 and is left alone.
        QFont shown = doc.font;
        if (doc.font.pointSizeF() > 0)
            shown.setPointSizeF(doc.font.pointSizeF() * doc.zoom / 100);
        ctx.show_text_box(at, shown, color_value::from_color(doc.draw_color), ctx.background());
    }
    closing_step(ctx);
}

void zoom_release(ImageDoc& doc)
{
    zoom_release(doc, context_of(doc));
}

void set_call_watcher(CallWatcher* watcher)
{
    call_watcher = watcher;
}

const QImage& refresh_view(ImageDoc& doc)
{
    // This changes doc.picture itself, not a temporary.
    if (doc.select_area_shown && !doc.selected.isNull())
        raster::copy_block(doc.picture, doc.selection.topLeft(), doc.selected, doc.selected.rect());
    return doc.picture;
}

void make_undo(ImageDoc& doc)
{
    doc.undo_of_selection = doc.select_area_shown;
    doc.undo_rect = doc.selection;
    if (doc.select_area_shown) {
        // QImage::copy duplicates the pixels at once, so later drawing cannot reach the undo copy.
        doc.undo = doc.selected.copy();
        doc.undo_picture = doc.picture.copy();
        doc.undo_back = doc.selected_back.copy();
        doc.undo_area = doc.select_area;
    } else {
        doc.undo = doc.picture.copy();
        doc.undo_picture = {};
        doc.undo_back = {};
        doc.undo_area = {};
    }
}

bool swap_undo(ImageDoc& doc)
{
    // Tested before anything moves, so a false return leaves the document as it was.
    if (doc.undo.isNull())
        return false;
    // The present, laid as the view shows it, becomes the next copy.
    refresh_view(doc);
    // Noted now because the restore below overwrites the flag, the rectangle and the outline.
    const bool was_floating = doc.select_area_shown;
    QImage picture = std::move(doc.picture);
    QImage selected = was_floating ? std::move(doc.selected) : QImage();
    QImage back = was_floating ? std::move(doc.selected_back) : QImage();
    const QRect rect = doc.selection;
    const QRectF area = doc.select_area;

    // The fallback copies the picture because the local one still goes into the next undo copy.
    if (doc.undo_of_selection) {
        // (A copy of a selection always holds its picture; should it not,
        // the present picture stays under the selection.)
        doc.picture = doc.undo_picture.isNull() ? picture.copy() : std::move(doc.undo_picture);
        doc.selected = std::move(doc.undo);
        doc.selected_back = std::move(doc.undo_back);
        doc.selection = doc.undo_rect;
        doc.select_area = doc.undo_area;
        doc.select_area_shown = true;
        // Must follow the assignments above, as it reads the flag, the selection's image and its
        // rectangle.
        refresh_view(doc);
    } else {
        doc.picture = std::move(doc.undo);
        doc.select_area_shown = false;
    }

    // The present becomes the copy: with B shown and A stored, one call shows A and stores B, and
    // a second call reverses that.
    doc.undo_of_selection = was_floating;
    doc.undo_rect = rect;
    if (was_floating) {
        doc.undo = std::move(selected);
        doc.undo_picture = std::move(picture);
        doc.undo_back = std::move(back);
        doc.undo_area = area;
    } else {
        doc.undo = std::move(picture);
        doc.undo_picture = {};
        doc.undo_back = {};
        doc.undo_area = {};
    }
    return true;
}

}  // namespace paint
