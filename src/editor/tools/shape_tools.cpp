// The rectangle and the ellipse: the drag shows the box between the press
// point and the pointer as a rubber band on the view; the release draws the
// shape in the style and border width of the option bar. The style is one
// setting for both tools; each has its own border width.
#include "editor/raster.h"
#include "editor/tool_state.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/shapes.h"

namespace paint {

namespace {

shapes::Pen release_pen(const ToolFrame& frame, int width_entry)
{
    return shapes::pen_for(shape_style, tool_settings[static_cast<std::size_t>(width_entry)].value,
                           frame.ctx.foreground(), frame.ctx.background());
}

bool drawable(ToolFrame& frame)
{
    return frame.surface != nullptr && raster::as_drawable(*frame.surface);
}

}  // namespace

void rectangle_tool(ToolFrame& frame, int x, int y, bool held)
{
    ImageDoc& doc = frame.doc;
    if (held) {
        doc.draw_box = shapes::rubber_band(doc.draw_position, QPoint(x, y), frame.zoom);
        return;
    }
    doc.draw_box.reset();
    if (drawable(frame)) {
        // From the press point to the release point, both on the surface.
        const shapes::Box box = shapes::rectangle_box(doc.draw_position, QPoint(x, y), frame.offset);
        shapes::draw_shape(*frame.surface, false, box, release_pen(frame, setting_id::rectangle_border));
    }
    frame.finish();
}

void ellipse_tool(ToolFrame& frame, int x, int y, bool held)
{
    ImageDoc& doc = frame.doc;
    const QRectF band = shapes::rubber_band(doc.draw_position, QPoint(x, y), frame.zoom);
    if (held) {
        doc.draw_circle = band;
        return;
    }
    // The ellipse inscribed in the band as the last drag step showed it.
    const QRectF last = doc.draw_circle.value_or(band);
    doc.draw_circle.reset();
    if (frame.zoom > 0 && drawable(frame)) {
        const shapes::Box box = shapes::ellipse_box(last, frame.zoom, frame.offset);
        shapes::draw_shape(*frame.surface, true, box, release_pen(frame, setting_id::ellipse_border));
    }
    frame.finish();
}

}  // namespace paint
