/*
 * Turns a drag into a rectangle or ellipse on an image. While the button is held, rubber_band
 * gives the outline to show in view pixels. At the release, rectangle_box works from the press and
 * release points, ellipse_box from the last band, and draw_shape paints the result with the Pen
 * from pen_for.
 */
#include "editor/tools/shapes.h"

#include "app/value_convert.h"
#include "editor/color_maths.h"
#include "editor/raster.h"

#include <algorithm>

namespace shapes {

namespace {

using convert::rounded;

}  // namespace

QRectF rubber_band(QPointF press, QPoint pointer, double zoom)
{
    const double z = zoom / 100;
    double left = 0;
    double width = 0;
    if (pointer.x() > press.x()) {
        left = press.x() * z;
        width = pointer.x() * z - press.x() * z;
    } else {
        left = pointer.x() * z;
        width = press.x() * z - pointer.x() * z;
    }
    double top = 0;
    double height = 0;
    if (pointer.y() > press.y()) {
        top = press.y() * z;
        height = pointer.y() * z - press.y() * z;
    } else {
        top = pointer.y() * z;
        height = press.y() * z - pointer.y() * z;
    }
    return {left, top, width, height};
}

Pen pen_for(int shape_style, double border_width, std::int32_t fore, std::int32_t back)
{
    switch (shape_style) {
    case border_and_fill:
        return {rounded(border_width), fore, true, back};
    case fill_only:
        return {1, fore, true, fore};
    // Any value other than the two above also draws a border only; draw_shape then ignores
    // fill_color.
    default:
        return {rounded(border_width), fore, false, back};
    }
}

Box rectangle_box(QPointF press, QPoint release, QPoint offset)
{
    const int px = rounded(press.x()) - offset.x();
    const int py = rounded(press.y()) - offset.y();
    const int rx = release.x() - offset.x();
    const int ry = release.y() - offset.y();
    return {std::min(px, rx), std::min(py, ry), std::max(px, rx), std::max(py, ry)};
}

Box ellipse_box(const QRectF& band, double zoom, QPoint offset)
{
    // Zoom must not be 0 here. Both edges are rounded, not the width: at 200 a band at left 5,
    // width 1 gives 2.5 and 3, so 2 to 3.
    const double k = 100 / zoom;
    return {rounded(band.left() * k - offset.x()), rounded(band.top() * k - offset.y()),
            rounded((band.left() + band.width()) * k - offset.x()),
            rounded((band.top() + band.height()) * k - offset.y())};
}

void draw_shape(QImage& surface, bool ellipse, const Box& box, const Pen& pen)
{
    if (!raster::as_drawable(surface))
        return;
    // A QRect built from two corners includes both, so a box from 2 to 5 is 4 wide and a click
    // still covers one pixel.
    const QRect rect(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
    const QRgb border = color_value::to_rgb(pen.color);
    // The fill goes first so that the border stays on top where they overlap.
    if (pen.filled) {
        const QRgb inside = color_value::to_rgb(pen.fill_color);
        if (ellipse)
            raster::ellipse_fill(surface, rect, inside);
        else
            raster::rectangle_fill(surface, rect, inside);
    }
    if (ellipse)
        raster::ellipse_border(surface, rect, pen.width, border);
    else
        raster::rectangle_border(surface, rect, pen.width, border);
}

}  // namespace shapes
