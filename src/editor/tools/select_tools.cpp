// The select, move and crop tools: the rubber bands on the view, the
// floating selection lifted and moved, the picture cut down.
#include "app/value_convert.h"
#include "editor/color_maths.h"
#include "editor/raster.h"
#include "editor/tool_state.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/selection_math.h"

namespace paint {

namespace {

using convert::rounded;

QImage filled(QSize size, std::int32_t color, QImage::Format format)
{
    QImage image(size, format == QImage::Format_Invalid ? QImage::Format_RGB32 : format);
    image.fill(color_value::to_rgb(color));
    return image;
}

// The underlay put back where the selection lies now.
void restore_old_place(ImageDoc& doc)
{
    raster::copy_block(doc.picture, doc.selection.topLeft(), doc.selected_back, doc.selected_back.rect());
}

// The selection moved to a picture place: what lies there saved as its new
// underlay, then laid on the picture.
void put_down_at(ToolFrame& frame, QPoint at)
{
    ImageDoc& doc = frame.doc;
    doc.selection.moveTopLeft(at);
    doc.selected_back = doc.picture.copy(doc.selection);
    frame.finish();
}

}  // namespace

QSize view_inner(const ImageDoc& doc, double zoom)
{
    return {rounded(doc.picture.width() * zoom / 100), rounded(doc.picture.height() * zoom / 100)};
}

void settle_selection(ToolFrame& frame)
{
    if (!frame.doc.select_area_shown)
        return;
    refresh_view(frame.doc);
    frame.doc.select_area_shown = false;
    make_undo(frame.doc);
    frame.surface = &frame.doc.picture;
    frame.offset = {};
    frame.on_selection = false;
}

namespace {

// Where the selection lay at the press: the press set the selection's
// drawing position to the press point less the selection's place, and a
// move drag changes neither.
QPoint place_at_press(const ImageDoc& doc)
{
    const QPointF at = doc.draw_position - doc.selected_draw_position;
    return {rounded(at.x()), rounded(at.y())};
}

}  // namespace

void move_tool(ToolFrame& frame, int x, int y, bool held)
{
    ImageDoc& doc = frame.doc;
    if (!doc.select_area_shown)
        return;
    restore_old_place(doc);
    if (!held) {
        // The release puts the selection down where the last drag step took
        // it, and the marquee rests there: a release whose press never came
        // (it went to a menu or another window) moves nothing.
        put_down_at(frame, doc.selection.topLeft());
        return;
    }
    const selection_math::Moved moved =
        selection_math::move_drag(doc.draw_position, {x, y}, frame.zoom, place_at_press(doc));
    doc.select_area.moveTopLeft(moved.marquee);
    put_down_at(frame, moved.selection);
}

void select_area_tool(ToolFrame& frame, int x, int y, bool held)
{
    ImageDoc& doc = frame.doc;
    doc.crop_area_shown = false;
    const QPointF anchor = doc.draw_position;
    if (held) {
        doc.select_area = selection_math::rubber_band(anchor, {x, y}, frame.zoom, view_inner(doc, frame.zoom));
        doc.select_area_shown = true;
        frame.ctx.repaint();
        return;
    }
    selection_math::Lifted lifted = selection_math::lift(doc.select_area, frame.zoom, anchor);
    lifted.picture = selection_math::on_picture(lifted.picture, doc.picture.size());
    // A click, or a drag along one axis that encloses no pixel, makes no
    // selection: the marquee goes and a floating selection settles.
    if (selection_math::select_is_click(anchor, {x, y}) || lifted.picture.isEmpty()) {
        doc.select_area_shown = false;
        frame.ctx.repaint();
        return;
    }
    doc.selection = lifted.picture;
    doc.selected = doc.picture.copy(lifted.picture);
    doc.selected_draw_position = lifted.press;
    doc.selected_back = filled(lifted.picture.size(), frame.ctx.background(), doc.picture.format());
    doc.select_area_shown = true;
    frame.ctx.repaint();
}

void crop_tool(ToolFrame& frame, int x, int y, bool held)
{
    ImageDoc& doc = frame.doc;
    settle_selection(frame);
    const QPointF anchor = doc.draw_position;
    if (held) {
        doc.crop_area = selection_math::rubber_band(anchor, {x, y}, frame.zoom, view_inner(doc, frame.zoom));
        doc.crop_area_shown = true;
        frame.ctx.repaint();
        return;
    }
    // Only a rectangle with an area on both axes is asked about and cut;
    // a click or a line leaves the picture as it is.
    const QRect kept =
        selection_math::on_picture(selection_math::crop_rect(doc.crop_area, frame.zoom), doc.picture.size());
    if (!doc.crop_area_shown || !selection_math::crop_is_dragged(anchor, {x, y}) || kept.isEmpty() ||
        !frame.ctx.confirm_crop()) {
        doc.crop_area_shown = false;
        frame.ctx.repaint();
        return;
    }
    doc.selection = kept;
    doc.selected = doc.picture.copy(kept);
    doc.picture = doc.selected.copy();
    doc.crop_area_shown = false;
    refresh_view(doc);
    // The cropped picture from its top left.
    frame.ctx.realign(0, 0);
    frame.ctx.repaint();
}

}  // namespace paint
