// The gradient: the drag shows its guide line and the angle; the release
// paints the bands between the perpendiculars through the press point and
// the last drag step's point, from the foreground to the background colour.
#include "app/value_convert.h"
#include "editor/raster.h"
#include "editor/tools/gradient.h"
#include "editor/tools/paint_tools.h"

#include <QLineF>

#include <cmath>

namespace paint {

namespace {

using convert::rounded;

}  // namespace

void gradient_tool(ToolFrame& frame, int x, int y, bool held)
{
    ImageDoc& doc = frame.doc;
    const int width = doc.picture.width();
    const int height = doc.picture.height();
    if (held) {
        const gradient::Guide guide = gradient::drag_guide(doc.draw_position, QPoint(x, y), width, height, frame.zoom);
        doc.follow_line = guide.line;
        frame.ctx.set_angle_readout(gradient::angle_readout(guide.angle), false);
        return;
    }
    frame.ctx.set_angle_readout(gradient::rest_readout(), true);
    // The ramp reaches the point of the last drag step (the guide's end),
    // not the release point.
    const std::optional<QLineF> line = doc.follow_line;
    doc.follow_line.reset();
    if (line && frame.zoom > 0 && frame.surface != nullptr && raster::as_drawable(*frame.surface)) {
        const double k = 100 / frame.zoom;
        const QPoint end(rounded(line->x2() * k), rounded(line->y2() * k));
        const gradient::Guide guide = gradient::drag_guide(doc.draw_position, end, width, height, frame.zoom);
        const QList<gradient::Band> bands =
            gradient::release_bands(guide, frame.zoom, width, frame.ctx.foreground(), frame.ctx.background());
        gradient::paint_bands(*frame.surface, bands, frame.offset);
    }
    frame.finish();
}

}  // namespace paint
