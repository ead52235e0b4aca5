/*
 * Turns pointer events on the view into changes of the document and calls of the paint engine. A
 * left press takes the undo copy and the stroke's base picture and sets button_held; moves reach
 * the engine only while that flag is set; a left release makes the closing call and compares the
 * view with the base to decide whether the document is dirty. The magnifier bypasses the engine
 * throughout. zoom_x and zoom_y keep the point in view coordinates, while the engine gets rounded
 * picture positions.
 */
#include "editor/tools/view_input.h"

#include "app/value_convert.h"
#include "editor/paint_engine.h"
#include "editor/tools/selection_math.h"
#include "editor/view_mapping.h"

#include <cmath>

namespace view_input {

namespace {

using convert::rounded;

QPointF picture_at(QPointF at, double zoom)
{
    return {view::to_picture(at.x(), zoom), view::to_picture(at.y(), zoom)};
}

// Strictly inside the outline's bounds, shown or not.
bool inside_outline(const QRectF& r, QPointF at)
{
    // All four comparisons are strict, so an outline of zero width or height holds no point and a
    // press there counts as outside.
    return at.x() > r.left() && at.x() < r.left() + r.width() && at.y() > r.top() && at.y() < r.top() + r.height();
}

void note_point(ImageDoc& doc, QPointF at)
{
    doc.zoom_x = at.x();
    doc.zoom_y = at.y();
}

}  // namespace

PressResult press(ImageDoc& doc, Button button, QPointF at, int current_tool)
{
    PressResult r;
    if (button != Button::left) {
        doc.button_held = false;
        return r;
    }
    if (current_tool == k_magnifier) {
        // A change of view is no edit: the undo copy, and what Undo and
        // Redo offer, stay those of the last change of the picture.
        note_point(doc, at);
        return r;
    }
    paint::make_undo(doc);
    // QImage shares its pixels until one copy is written to, so this costs little; release
    // compares the finished view with it.
    doc.stroke_base = doc.picture;
    if (current_tool == k_move_tool) {
        if (inside_outline(doc.select_area, at)) {
            r.pointer = Pointer::move_selection;
        } else {
            doc.select_area_shown = false;
            r.pointer = Pointer::tool;
            return r;
        }
    }
    doc.button_held = true;
    note_point(doc, at);
    const QPointF p = picture_at(at, doc.zoom);
    doc.draw_position = p;
    // Where inside the selection it was gripped: a press at picture (50, 40) on a selection
    // starting at (30, 30) gives (20, 10).
    doc.selected_draw_position = p - QPointF(doc.selection.topLeft());
    doc.start_x = rounded(p.x());
    doc.start_y = rounded(p.y());
    paint::apply_tool(doc, doc.start_x, doc.start_y, doc.zoom, doc.button_held);
    r.stroke = true;
    return r;
}

QString coords_text(QPointF at, double zoom)
{
    const QPointF p = zoom == 100 ? at : picture_at(at, zoom);
    return QString::number(rounded(p.x())) + QStringLiteral(", ") + QString::number(rounded(p.y()));
}

QString area_text(const ImageDoc& doc, QPointF at)
{
    const QPointF p = doc.zoom == 100 ? at : picture_at(at, doc.zoom);
    // The absolute difference makes the size independent of the drag's direction: from start 10 to
    // 40.4 reads 30, as does the way back.
    return QString::number(rounded(std::abs(doc.start_x - p.x()))) + QStringLiteral(" x ") +
           QString::number(rounded(std::abs(doc.start_y - p.y())));
}

std::optional<QString> band_size_text(const ImageDoc& doc, int current_tool)
{
    QRect on_picture;
    if (current_tool == k_crop_tool && doc.crop_area_shown)
        on_picture = selection_math::crop_rect(doc.crop_area, doc.zoom);
    else if (current_tool == k_select_tool && doc.select_area_shown)
        on_picture = selection_math::lift(doc.select_area, doc.zoom, {}).picture;
    else
        return std::nullopt;
    // What the release will take: the rectangle's pixels on the picture.
    const QSize size = selection_math::on_picture(on_picture, doc.picture.size()).size();
    return QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height());
}

MoveResult move(ImageDoc& doc, QPointF at, int current_tool, int last_tool)
{
    MoveResult r;
    const QPointF p = picture_at(at, doc.zoom);
    if (doc.button_held) {
        note_point(doc, at);
        paint::apply_tool(doc, rounded(p.x()), rounded(p.y()), doc.zoom, doc.button_held);
        // Taken after the engine call, so the read-out describes the document as this step left
        // it.
        r.area = band_size_text(doc, current_tool).value_or(area_text(doc, at));
    }
    r.coords = coords_text(at, doc.zoom);
    if (current_tool == k_move_tool)
        r.pointer = Pointer::move_selection;
    else if (current_tool == k_magnifier && last_tool == k_magnifier)
        r.pointer = doc.zoomin ? Pointer::zoom_in : Pointer::zoom_out;
    else
        r.pointer = Pointer::tool;
    if (current_tool == k_eyedropper)
        r.pick_at = p;
    return r;
}

ReleaseResult release(ImageDoc& doc, Button button, QPointF at, int current_tool)
{
    ReleaseResult r;
    note_point(doc, at);
    // Cleared before the engine call below, which passes the flag on and so tells the tool that
    // the stroke has ended.
    doc.button_held = false;
    if (button == Button::left && current_tool != k_magnifier) {
        const QPointF p = picture_at(at, doc.zoom);
        paint::apply_tool(doc, rounded(p.x()), rounded(p.y()), doc.zoom, doc.button_held);
        // A floating selection the stroke drew on or moved is laid first.
        if (!doc.stroke_base.isNull() && paint::refresh_view(doc) != doc.stroke_base)
            doc.dirty = true;
    }
    // With the base emptied, a release that follows no stroke skips the comparison and cannot mark
    // the document dirty.
    doc.stroke_base = QImage();
    if (current_tool == k_magnifier)
        r.magnify_up = button == Button::left && doc.zoomin;
    return r;
}

Pointer key(ImageDoc& doc, bool alt_held, int current_tool)
{
    if (current_tool != k_magnifier)
        return Pointer::unchanged;
    doc.zoomin = !alt_held;
    return alt_held ? Pointer::zoom_out : Pointer::zoom_in;
}

std::optional<QColor> picked_color(const QImage& picture, QPointF at)
{
    // The bounds are tested before rounding: in a picture 10 wide, x = 9.7 passes here, rounds to
    // 10 and gets black below.
    if (at.x() < 0 || at.y() < 0 || at.x() >= picture.width() || at.y() >= picture.height())
        return std::nullopt;
    const int x = rounded(at.x());
    const int y = rounded(at.y());
    if (!picture.valid(x, y))
        return QColor(Qt::black);
    return QColor(picture.pixel(x, y)).toRgb();
}

}  // namespace view_input
