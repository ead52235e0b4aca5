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

}  // namespace window_place
