// The flood fill and the eyedropper. Both act on every call, the press,
// each drag step and the release alike, so a drag fills every area it
// passes, or picks the colour of every point it passes (the last one wins).
#include "editor/color_maths.h"
#include "editor/raster.h"
#include "editor/tools/paint_tools.h"

namespace paint {

void flood_fill_tool(ToolFrame& frame, int x, int y, bool /*held*/)
{
    if (frame.surface != nullptr && raster::as_drawable(*frame.surface)) {
        const QPoint at = frame.local(x, y);
        raster::flood_fill(*frame.surface, at.x(), at.y(), color_value::to_rgb(frame.ctx.foreground()));
    }
    frame.finish();
}

void eyedropper_tool(ToolFrame& frame, int x, int y, bool /*held*/)
{
    const ImageDoc& doc = frame.doc;
    if (x < 0 || y < 0 || x >= doc.picture.width() || y >= doc.picture.height())
        return;
    // The picture as the view shows it: a floating selection over its place.
    std::optional<QRgb> pixel;
    if (doc.select_area_shown && doc.selection.contains(x, y))
        pixel = raster::pixel_at(doc.selected, x - doc.selection.x(), y - doc.selection.y());
    if (!pixel)
        pixel = raster::pixel_at(doc.picture, x, y);
    if (!pixel)
        return;
    frame.ctx.take_color(color_value::from_rgb(*pixel));
    // The picture draws in the foreground, whichever box took the colour.
    frame.doc.draw_color = color_value::to_color(frame.ctx.foreground());
}

}  // namespace paint
