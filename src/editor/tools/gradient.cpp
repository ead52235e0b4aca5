/*
 * Turns a drag into a linear gradient made of parallel coloured lines. drag_guide works out the
 * drag line and two lines across it in zoomed view coordinates; release_bands converts these back
 * to picture pixels and steps from the start line to the end line, mixing a colour for each band;
 * paint_bands draws the result. The zoom given to release_bands must be the one the guide was made
 * with.
 */
#include "editor/tools/gradient.h"

#include "app/value_convert.h"
#include "editor/color_maths.h"
#include "editor/raster.h"

#include <algorithm>
#include <cmath>

namespace gradient {

namespace {

constexpr double pi = 3.14159265358979;

using convert::rounded;

int channel(int f, int b, std::int32_t total, std::int32_t step)
{
    // Going from 200 to 100 over a total of 50, step 25 gives 200 - 25 x 2 = 150. The caller has
    // already ruled out a total of 0.
    const double delta = f == b ? 0.0 : static_cast<double>(f - b) / total;
    const double value = std::clamp(f - step * delta, 0.0, 255.0);
    return rounded(value);
}

}  // namespace

double drag_angle(double x1, double y1, double x2, double y2)
{
    // A vertical drag would divide by zero, so it is set to 90. The cases below place the acute
    // angle in its quadrant, counter-clockwise from the right with y growing downwards: (0, 0) to
    // (10, 10) gives 315.
    const double a = x1 == x2 ? 90.0 : std::abs(std::atan((y2 - y1) / (x2 - x1))) * 180.0 / pi;
    if (x2 < x1 && y2 < y1)
        return 180 - a;
    if (x2 < x1 && y2 > y1)
        return 180 + a;
    if (x2 > x1 && y2 > y1)
        return 360 - a;
    if (x2 < x1 && y2 == y1)
        return 180;
    if (x2 > x1 && y2 == y1)
        return 0;
    if (x2 == x1 && y2 < y1)
        return 90;
    if (x2 == x1 && y2 > y1)
        return 270;
    // Left for a drag up and to the right, and for no movement at all, which reads 90.
    return a;
}

QString angle_readout(double angle)
{
    return QString::number(rounded(angle)) + QStringLiteral(" \u00B0 ");
}

QString rest_readout()
{
    return QStringLiteral("N/A");
}

std::int32_t step_color(std::int32_t fore, std::int32_t back, std::int32_t total, std::int32_t step)
{
    if (total <= 0)
        return fore;
    const auto f = color_value::split(fore);
    const auto b = color_value::split(back);
    return color_value::build(channel(f.red, b.red, total, step), channel(f.green, b.green, total, step),
                              channel(f.blue, b.blue, total, step));
}

Guide drag_guide(QPointF press, QPoint current, int picture_width, int picture_height, double zoom)
{
    const double z = zoom / 100;
    Guide g;
    g.line = QLineF(press * z, QPointF(current) * z);
    g.angle = drag_angle(rounded(g.line.x1()), rounded(g.line.y1()), rounded(g.line.x2()), rounded(g.line.y2()));

    // The distance to the farthest corner makes the cross lines long enough to span the picture at
    // any angle.
    double reach = 0;
    for (const QPointF corner :
         {QPointF(0, 0), QPointF(picture_width, 0), QPointF(0, picture_height), QPointF(picture_width, picture_height)})
        reach = std::max(reach, std::hypot(corner.x() - press.x(), corner.y() - press.y()));

    const double r = g.angle * pi / 180;
    // At right angles to the drag, whose direction on screen is (cos r, -sin r); a drag to the
    // right gives a vertical line.
    const QPointF u(std::sin(r) * reach, std::cos(r) * reach);
    const QPointF e(current);
    g.start = QLineF((press - u) * z, (press + u) * z);
    g.end = QLineF((e - u) * z, (e + u) * z);
    return g;
}

QList<Band> release_bands(const Guide& guide, double zoom, int picture_width, std::int32_t fore, std::int32_t back)
{
    const double k = 100 / zoom;
    const double a = drag_angle(rounded(guide.line.x1()), rounded(guide.line.y1()), rounded(guide.line.x2()),
                                rounded(guide.line.y2()));
    const QPointF s0 = guide.start.p1() * k;
    const QPointF s1 = guide.start.p2() * k;
    const QPointF t0 = guide.end.p1() * k;
    const double length = std::hypot(t0.x() - s0.x(), t0.y() - s0.y());
    const int total = rounded(length);

    // Negated because y grows downwards while the angle counts counter-clockwise.
    const double r = -a * pi / 180;
    const QPointF d(std::cos(r), std::sin(r));

    QList<Band> bands;
    bool drawn = false;
    QPoint last;
    // Half-pixel steps keep rounding from leaving gaps; steps whose start rounds to the last added
    // point are skipped. A drag of length 0 still yields one band, in fore.
    for (int half = 0; half * 0.5 <= length; ++half) {
        const double i = half * 0.5;
        const QPointF fa = s0 + i * d;
        const QPointF fb = s1 + i * d;
        const QPoint pa(rounded(fa.x()), rounded(fa.y()));
        const QPoint pb(rounded(fb.x()), rounded(fb.y()));
        if (drawn && pa == last)
            continue;
        // Skips rather than stops, since later bands may enter the picture.
        if (pa.x() < -4 && pb.x() < -4)
            continue;
        if (pa.x() > picture_width + 4 && pb.x() > picture_width + 4)
            continue;
        bands.append({pa, pb, step_color(fore, back, total, rounded(i))});
        drawn = true;
        last = pa;
    }
    return bands;
}

void paint_bands(QImage& surface, const QList<Band>& bands, QPoint offset)
{
    if (!raster::as_drawable(surface))
        return;
    // The lines are 3 wide and overlap, so list order matters: a later band covers part of the one
    // before.
    for (const Band& band : bands)
        raster::draw_line(surface, band.a.x() - offset.x(), band.a.y() - offset.y(), band.b.x() - offset.x(),
                          band.b.y() - offset.y(), 3, color_value::to_rgb(band.color));
}

}  // namespace gradient
