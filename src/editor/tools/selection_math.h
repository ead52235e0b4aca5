#pragma once
// The numbers of the select, move and crop tools and of Paste and Select
// All, without a window: the rubber band a drag shows on the view, when a
// release counts as a click, the floating selection's rectangle on the
// picture, where a moved selection goes, and the picture a crop leaves.
// View pixels are picture pixels x zoom / 100; the anchor is the unrounded
// press point in picture pixels, the pointer the whole picture pixel under
// the mouse. Whole numbers from real ones round halves to the even
// neighbour.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace selection_math {

// The marquee (select tool) or crop rectangle from the anchor to the
// pointer, in view pixels, whichever way the drag went, kept inside a view
// of the given inner size: cut at its right and bottom, and starting at 0
// with its far side kept when the drag leaves it to the left or top.
QRectF rubber_band(QPointF anchor, QPoint pointer, double zoom, QSize view_inner);

// Select tool: a release on the press pixel, or at most one picture pixel
// from the anchor each way (diagonals included), makes no selection.
bool select_is_click(QPointF anchor, QPoint pointer);

// Crop tool: the release counts as dragged when it lies more than one
// picture pixel from the anchor on both axes; a line along one axis or a
// click has no area to crop.
bool crop_is_dragged(QPointF anchor, QPoint pointer);

// The part of a rectangle in picture pixels that lies on a picture of the
// given size (empty when none does): a marquee drawn to the view's rounded
// edge can reach a pixel past the picture's.
QRect on_picture(const QRect& r, QSize picture);

// A marquee taken as a floating selection: its rectangle on the picture
// (the marquee x 100 / zoom, rounded), the marquee's resting place in view
// pixels (its left and top rounded), and the press point within the
// selection.
struct Lifted {
    QRect picture;
    QPoint rest;
    QPointF press;

    bool operator==(const Lifted&) const = default;
};
Lifted lift(const QRectF& marquee, double zoom, QPointF anchor);

// Select All: the selection is the picture's own rectangle at every zoom,
// its marquee that rectangle x zoom / 100 at (0, 0), resting at (0, 0).
struct Whole {
    QRectF marquee;
    Lifted lifted;
};
Whole select_all(QSize picture, double zoom, QPointF current);

// Paste of a w x h picture with the view scrolled by (scroll x, scroll y)
// view pixels: the marquee at the visible top left, w x zoom / 100 by
// h x zoom / 100; the selection at that place on the picture, w x h.
struct Pasted {
    QRectF marquee;
    Lifted lifted;
};
Pasted paste_at(QPointF scroll, QSize picture, double zoom, QPointF current);

// Move tool, press and drag: the selection goes as far as the pointer
// went since the press, in picture pixels (rounded) at every zoom, from
// `origin`, its place on the picture at the press; the marquee lies on it
// (its place x zoom / 100, view pixels).
struct Moved {
    QPointF marquee;
    QPoint selection;

    bool operator==(const Moved&) const = default;
};
Moved move_drag(QPointF anchor, QPoint pointer, double zoom, QPoint origin);

// A confirmed crop of the rectangle in view pixels: the part of the
// picture kept (the rectangle x 100 / zoom, rounded), which becomes the
// whole new picture.
QRect crop_rect(const QRectF& crop_area, double zoom);

}  // namespace selection_math
