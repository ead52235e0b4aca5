#include "editor/tools/selection_math.h"

#include "app/value_convert.h"

namespace selection_math {

namespace {

using convert::rounded;

QRect to_picture(const QRectF& view_rect, double zoom)
{
    const double k = 100 / zoom;
    return {rounded(view_rect.left() * k), rounded(view_rect.top() * k), rounded(view_rect.width() * k),
            rounded(view_rect.height() * k)};
}

// One axis of a rubber band: its start and extent.
void band_axis(double anchor, int pointer, double z, double& start, double& extent)
{
    if (pointer > anchor) {
        start = anchor * z;
        extent = pointer * z - anchor * z;
    } else {
        start = pointer * z;
        extent = anchor * z - pointer * z;
    }
}

}  // namespace

QRectF rubber_band(QPointF anchor, QPoint pointer, double zoom, QSize view_inner)
{
    const double z = zoom / 100;
    double left = 0;
    double width = 0;
    double top = 0;
    double height = 0;
    band_axis(anchor.x(), pointer.x(), z, left, width);
    band_axis(anchor.y(), pointer.y(), z, top, height);
    if (width > view_inner.width() - left)
        width = view_inner.width() - left;
    if (height > view_inner.height() - top)
        height = view_inner.height() - top;
    if (left < 0) {
        width += left;
        left = 0;
    }
    if (top < 0) {
        height += top;
        top = 0;
    }
    return {left, top, width, height};
}

bool select_is_click(QPointF anchor, QPoint pointer)
{
    if (rounded(anchor.x()) == pointer.x() && rounded(anchor.y()) == pointer.y())
        return true;
    return anchor.x() >= pointer.x() - 1 && anchor.x() <= pointer.x() + 1 && anchor.y() >= pointer.y() - 1 &&
           anchor.y() <= pointer.y() + 1;
}

bool crop_is_dragged(QPointF anchor, QPoint pointer)
{
    const bool across = anchor.x() > pointer.x() + 1 || anchor.x() < pointer.x() - 1;
    const bool down = anchor.y() > pointer.y() + 1 || anchor.y() < pointer.y() - 1;
    return across && down;
}

QRect on_picture(const QRect& r, QSize picture)
{
    return r.intersected(QRect(QPoint(0, 0), picture));
}

Lifted lift(const QRectF& marquee, double zoom, QPointF anchor)
{
    const double k = 100 / zoom;
    return {to_picture(marquee, zoom), QPoint(rounded(marquee.left()), rounded(marquee.top())),
            anchor - QPointF(marquee.left() * k, marquee.top() * k)};
}

Whole select_all(QSize picture, double zoom, QPointF current)
{
    // From the picture's size, never back from the view's rounded size: at
    // 50 % a 401 pixel wide picture shows 200 (or 201) view pixels, which
    // divided back give 400 (or 402) columns.
    const double z = zoom / 100;
    return {QRectF(0, 0, picture.width() * z, picture.height() * z),
            {QRect(QPoint(0, 0), picture), QPoint(0, 0), current}};
}

Pasted paste_at(QPointF scroll, QSize picture, double zoom, QPointF current)
{
    const double z = zoom / 100;
    const QRectF marquee(rounded(scroll.x()), rounded(scroll.y()), picture.width() * z, picture.height() * z);
    return {marquee, lift(marquee, zoom, current)};
}

Moved move_drag(QPointF anchor, QPoint pointer, double zoom, QPoint origin)
{
    // The travel in picture pixels, never through a whole zoom factor: a
    // factor rounded to a whole number (2 at 150 %, 1 at 60 %) would move
    // the selection faster or slower than the pointer.
    const QPointF travel = QPointF(pointer) - anchor;
    const QPoint selection = origin + QPoint(rounded(travel.x()), rounded(travel.y()));
    const double z = zoom / 100;
    const QPointF marquee(selection.x() * z, selection.y() * z);
    return {marquee, selection};
}

QRect crop_rect(const QRectF& crop_area, double zoom)
{
    return to_picture(crop_area, zoom);
}

}  // namespace selection_math
