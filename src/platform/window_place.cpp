/*
 * Works out window positions and sizes by arithmetic alone, with no stored state; lengths passed
 * together must share one unit. inside_area does the clamping, in_reach calls it with a reduced
 * size, and cascade_place falls back on it when no candidate place will do.
 */
#include "platform/window_place.h"

#include <algorithm>
#include <cmath>

namespace window_place {

bool usable_size(QSizeF stored, QSizeF least)
{
    return std::isfinite(stored.width()) && std::isfinite(stored.height()) && stored.width() >= least.width() &&
           stored.height() >= least.height();
}

QPointF inside_area(QPointF wanted, QSizeF size, QSizeF area)
{
    const auto axis = [](double at, double extent, double room) {
        if (!std::isfinite(at))
            return 0.0;
        // Example: extent 4000 in room 10000 moves 8000 back to 6000; in room 3000 the limit is
        // -1000, which the max below turns into 0.
        if (room > 0 && std::isfinite(room))
            at = std::min(at, room - extent);
        return std::max(0.0, at);
    };
    return {axis(wanted.x(), size.width(), area.width()), axis(wanted.y(), size.height(), area.height())};
}

QPointF in_reach(QPointF wanted, QSizeF size, QSizeF area, QSizeF reach)
{
    return inside_area(wanted,
                       QSizeF(std::min(size.width(), std::max(0.0, reach.width())),
                              std::min(size.height(), std::max(0.0, reach.height()))),
                       area);
}

QPointF cascade_place(QPointF last, QSizeF size, QSizeF area, double step, const QList<QPointF>& taken)
{
    const bool measured =
        area.width() > 0 && area.height() > 0 && std::isfinite(area.width()) && std::isfinite(area.height());
    const auto after = [step](double v) { return std::isfinite(v) ? std::max(0.0, v + step) : 0.0; };
    const QPointF next(after(last.x()), after(last.y()));
    if (!measured)
        return next;
    const auto fits = [&](QPointF p) {
        return p.x() + size.width() <= area.width() && p.y() + size.height() <= area.height();
    };
    const auto near = [&](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) < step / 2 && std::abs(a.y() - b.y()) < step / 2;
    };
    const auto free = [&](QPointF p) {
        return std::none_of(taken.cbegin(), taken.cend(), [&](QPointF t) { return near(p, t); });
    };
    QList<QPointF> places;
    if (fits(next))
        places << next;
    // A step of zero or less could let every k fit and never end the loop. With step 300, a 4000 x
    // 3000 window in a 5000 x 3700 area gets 0, 300 and 600.
    for (int k = 0; step > 0 && fits(QPointF(k * step, k * step)); ++k)
        places << QPointF(k * step, k * step);
    for (const QPointF& p : places)
        if (free(p))
            return p;
    for (const QPointF& p : places)
        if (!near(p, last))
            return p;
    return inside_area(next, size, area);
}

QSizeF cascade_size(QSizeF size, QSizeF area, double step)
{
    // Example: width 6000 in area 5000 with step 300 becomes 4700, so places 0 and 300 both fit.
    if (!(area.width() > 0 && area.height() > 0))
        return size;
    return {std::min(size.width(), std::max(0.0, area.width() - step)),
            std::min(size.height(), std::max(0.0, area.height() - step))};
}

}  // namespace window_place
