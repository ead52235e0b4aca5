// The pen (freehand or straight line) and the eraser (freehand in white).
// A stroke lives in the surfaces' drawing positions: the window sets both at
// the press, and every line and dot moves the surface's on to its end.
#include "editor/color_maths.h"
#include "editor/raster.h"
#include "editor/tool_state.h"
#include "editor/tools/paint_tools.h"

#include <QLineF>

namespace paint {

namespace {

constexpr QRgb k_white = 0xFFFFFFFF;

// Whether the pointer left the picture's drawing position by more than half
// a pixel. The picture's position is the one tested also while the stroke
// goes into a floating selection.
bool moved_from_press(const ToolFrame& frame, int x, int y)
{
    return raster::pen_moved(x, y, frame.doc.draw_position.x(), frame.doc.draw_position.y());
}

// A line from the surface's drawing position to the point, or a dot at the
// point; either leaves the drawing position at the point.
void line_to(ToolFrame& frame, QPoint at, int width, QRgb colour)
{
    const QPointF from = frame.position();
    raster::draw_line(*frame.surface, from.x(), from.y(), at.x(), at.y(), width, colour);
    frame.set_position(at);
}

void dot_at(ToolFrame& frame, QPoint at, int width, QRgb colour)
{
    raster::draw_dot(*frame.surface, at.x(), at.y(), width, colour);
    frame.set_position(at);
}

// One step of a freehand stroke: a segment when the pointer moved, a dot
// while the button is held when it did not (the release adds no dot).
void freehand(ToolFrame& frame, int x, int y, bool held, int width, QRgb colour)
{
    if (frame.surface != nullptr && raster::as_drawable(*frame.surface)) {
        const QPoint at = frame.local(x, y);
        if (moved_from_press(frame, x, y))
            line_to(frame, at, width, colour);
        else if (held)
            dot_at(frame, at, width, colour);
    }
    frame.finish();
}

// The straight line: the guide follows the pointer from the press point
// while the button is held; the release draws from the press point (as it
// was, unrounded) to the release point, or a dot there after a click.
void straight_line(ToolFrame& frame, int x, int y, bool held, int width, QRgb colour)
{
    ImageDoc& doc = frame.doc;
    if (held) {
        const double z = frame.zoom / 100;
        doc.follow_line = QLineF(doc.draw_position * z, QPointF(x, y) * z);
        return;
    }
    doc.follow_line.reset();
    if (frame.surface != nullptr && raster::as_drawable(*frame.surface)) {
        const QPoint at = frame.local(x, y);
        if (moved_from_press(frame, x, y))
            line_to(frame, at, width, colour);
        else
            dot_at(frame, at, width, colour);
    }
    frame.finish();
}

}  // namespace

void pen_tool(ToolFrame& frame, int x, int y, bool held)
{
    const int width = raster::pen_width(tool_settings[setting_id::pen_width].value);
    const QRgb colour = color_value::to_rgb(frame.ctx.foreground());
    if (pen_type == pen_type_id::freehand)
        freehand(frame, x, y, held, width, colour);
    else if (pen_type == pen_type_id::straight_line)
        straight_line(frame, x, y, held, width, colour);
}

void eraser_tool(ToolFrame& frame, int x, int y, bool held)
{
    freehand(frame, x, y, held, raster::pen_width(tool_settings[setting_id::eraser_size].value), k_white);
}

}  // namespace paint
