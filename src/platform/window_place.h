#pragma once
// Where a window that the store remembers opens again, in twips. The store
// holds whatever a window last wrote and whatever a person or a damaged
// store put there: a window squeezed to its title bar, a place beyond the
// screen. A window opens usable and on screen whatever it holds.

#include <QList>
#include <QPointF>
#include <QSizeF>

namespace window_place {

// The least size a stored window size must have to be restored (200 x 150
// pixels): room for a title bar, a menu's width and a view to work in.
inline constexpr double least_width = 3000;
inline constexpr double least_height = 2250;

// A stored size is restored only when both sides reach the least size (and
// are finite); a smaller one is the trace of a squeezed window, and the
// window takes its default size instead.
bool usable_size(QSizeF stored, QSizeF least = {least_width, least_height});

// The place of a window of that size inside an area (both from 0, 0): the
// wanted place moved just far enough that the window lies inside the area,
// its top-left corner first when it is larger than the area. An area
// without a size leaves the place as it is, never left of or above 0.
QPointF inside_area(QPointF wanted, QSizeF size, QSizeF area);

// The same with a looser hold, for a window the user may have left partly
// beyond an edge: it moves only as far as it takes to keep reach (at least
// the least size, or the whole window when smaller) inside the area.
QPointF in_reach(QPointF wanted, QSizeF size, QSizeF area, QSizeF reach = {least_width, least_height});

// The place of a new window of that size that follows the one before: a
// step right of and below the place that window left (last) while the new
// one fits inside the area there, else down the cascade from the area's
// top-left corner (0, 0), (step, step), ... as far as it fits. A place where
// another window's corner stands (taken, within half a step) is passed over
// for the next one; when every place is taken, the cascade's first place
// other than last. An area without a size leaves the step from last.
QPointF cascade_place(QPointF last, QSizeF size, QSizeF area, double step, const QList<QPointF>& taken = {});

// The size of a new window that cascades in the area: its own, but no
// larger than the area less one step, so that the next window's place is
// not its own. An area without a size leaves it.
QSizeF cascade_size(QSizeF size, QSizeF area, double step);

}  // namespace window_place
