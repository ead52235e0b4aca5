/*
 * Does the arithmetic of a zoomed image view without touching a widget or keeping any state. A
 * window's layout starts from surface_size; fits_inside and fit_zoom compare that size with the
 * viewport, and lay_out_axis places it one direction at a time. Zooms are divided by, so they must
 * be above zero.
 */
#include "editor/view_mapping.h"

#include "app/value_convert.h"

#include <algorithm>
#include <cmath>

namespace view {

namespace {

using convert::rounded;

}  // namespace

double to_picture(double view, double zoom)
{
    // At 200 % half a picture pixel is 1 view unit, so view 5 gives (5 - 1) * 100 / 200 = 2.
    return (view - zoom / 200) * 100 / zoom;
}

int to_pixel(double view, double zoom)
{
    return rounded(to_picture(view, zoom));
}

double to_view(double picture, double zoom)
{
    return picture * zoom / 100;
}

QRectF outline_on_view(const QRect& picture_rect, double zoom)
{
    return {to_view(picture_rect.left(), zoom), to_view(picture_rect.top(), zoom), to_view(picture_rect.width(), zoom),
            to_view(picture_rect.height(), zoom)};
}

QSize surface_size(QSize picture, double zoom)
{
    // The 2 extra pixels are added after scaling and rounding: a width of 401 at 50 % is 200.5,
    // rounds to 200 and gives 202.
    return {rounded(picture.width() * zoom / 100) + 2, rounded(picture.height() * zoom / 100) + 2};
}

double fit_zoom_of(float percent)
{
    const double tens = std::floor(static_cast<double>(percent) / 10) * 10;
    return std::max(k_min_zoom, tens);
}

bool fits_inside(QSize surface, QSize viewport)
{
    return surface.width() < viewport.width() && surface.height() < viewport.height();
}

double fit_zoom(QSize surface, QSize viewport, double current_zoom)
{
    const int dw = surface.width() - viewport.width();
    const int dh = surface.height() - viewport.height();
    // Single precision, as the fit has always measured.
    float p = 0;
    if (dw > dh)
        p = static_cast<float>(viewport.width()) / static_cast<float>(surface.width()) * 100.0F;
    else
        p = static_cast<float>(viewport.height()) / static_cast<float>(surface.height()) * 100.0F;
    // Back to the picture's own size.
    if (current_zoom != 100)
        p = static_cast<float>(p * current_zoom / 100);
    return fit_zoom_of(p);
}

Axis lay_out_axis(int surface, int viewport, int position)
{
    Axis a;
    if (surface < viewport) {
        a.offset = (viewport - surface) / 2;
        return a;
    }
    a.scrolls = true;
    a.maximum = surface - viewport;
    a.large_step = viewport;
    // The position is held within the range first: surface 802, viewport 600 and position 250 give
    // maximum 202 and offset -202. Equal lengths also come here, with maximum and offset 0.
    a.offset = -std::clamp(position, 0, a.maximum);
    return a;
}

int position_at(int maximum, double fraction)
{
    return rounded(maximum * std::min(fraction, 1.0));
}

QRect visible_source(int h_position, int v_position, QSize viewport, double zoom)
{
    const double k = 100 / zoom;
    return {rounded(h_position * k), rounded(v_position * k), rounded(viewport.width() * k),
            rounded(viewport.height() * k)};
}

bool magnifier_can_step(double zoom, bool up)
{
    return up ? zoom < k_max_zoom : zoom > k_min_zoom;
}

double magnifier_step(double zoom, bool up)
{
    if (!magnifier_can_step(zoom, up))
        return zoom;
    // Starting from a multiple of 10, as fit_zoom_of returns, the steps land exactly on the
    // limits: 290 goes to 300 and stays there.
    return up ? zoom + k_zoom_step : zoom - k_zoom_step;
}

QString zoom_text(double zoom)
{
    return QString::number(zoom, 'g', 15);
}

QString caption_of(const QString& tag, double zoom)
{
    return tag + QStringLiteral(" - ") + zoom_text(zoom) + QStringLiteral("%");
}

}  // namespace view
