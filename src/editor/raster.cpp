#include "editor/raster.h"

#include "app/value_convert.h"
#include "editor/view_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace raster {

namespace {

// Distances that land exactly on a pen's edge count as inside it.
constexpr double k_edge = 1e-9;

// Pictures whose rows are 32-bit pixels; the drawing leaves any other alone.
bool drawable(const QImage& picture)
{
    return picture.depth() == 32;
}

using convert::rounded;

QRgb* row_of(QImage& picture, int y)
{
    return reinterpret_cast<QRgb*>(picture.scanLine(y));
}

const QRgb* row_of(const QImage& picture, int y)
{
    return reinterpret_cast<const QRgb*>(picture.constScanLine(y));
}

// Fills the inclusive rectangle [x0, x1] x [y0, y1], clipped.
void fill_span_box(QImage& picture, int x0, int y0, int x1, int y1, QRgb colour)
{
    if (!drawable(picture))
        return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.width() - 1);
    y1 = std::min(y1, picture.height() - 1);
    if (x0 > x1 || y0 > y1)
        return;
    for (int y = y0; y <= y1; ++y)
        std::fill(row_of(picture, y) + x0, row_of(picture, y) + x1 + 1, colour);
}

// An even pen has no middle pixel: its stroke lies half a pixel up and left.
double even_shift(int width)
{
    return width % 2 == 0 ? 0.5 : 0.0;
}

// The pixel rows (or columns) a band of the given width covers around c.
int band_low(int c, int width)
{
    return c - width / 2;
}

int band_high(int c, int width)
{
    return band_low(c, width) + width - 1;
}

// Whether (dx, dy) from an ellipse's centre lies inside the ellipse of radii
// a and b, its curve included. A zero radius is the segment along the other
// axis.
bool in_ellipse(double dx, double dy, double a, double b)
{
    if (a <= 0 || b <= 0)
        return std::abs(dx) <= a + k_edge && std::abs(dy) <= b + k_edge;
    return (dx / a) * (dx / a) + (dy / b) * (dy / b) <= 1 + k_edge;
}

// The root s of F(s) = (n0 / (s + r0))^2 + (z1 / (s + 1))^2 - 1 in
// Eberly's point-to-ellipse distance, which places the point's foot on the
// curve. F is convex and falling, and positive at z1 - 1: Newton steps from
// there climb to the root without passing it.
double foot_root(double r0, double z0, double z1)
{
    const double n0 = r0 * z0;
    double s = z1 - 1;
    for (int i = 0; i < 64; ++i) {
        const double ratio0 = n0 / (s + r0);
        const double ratio1 = z1 / (s + 1);
        const double value = ratio0 * ratio0 + ratio1 * ratio1 - 1;
        if (value <= 0)
            break;
        const double slope = -2 * (ratio0 * ratio0 / (s + r0) + ratio1 * ratio1 / (s + 1));
        const double next = s - value / slope;
        if (next <= s)
            break;
        s = next;
    }
    return s;
}

// The distance from (dx, dy), taken from an ellipse's centre, to the nearest
// point of its curve (radii a and b; a zero radius makes it a segment).
double distance_to_ellipse(double dx, double dy, double a, double b)
{
    double y0 = std::abs(dx);
    double y1 = std::abs(dy);
    double e0 = a;
    double e1 = b;
    if (e0 < e1) {
        std::swap(e0, e1);
        std::swap(y0, y1);
    }
    if (e1 <= 0)
        return std::hypot(std::max(0.0, y0 - e0), y1);
    if (y1 > 0) {
        if (y0 <= 0)
            return std::abs(y1 - e1);
        const double z0 = y0 / e0;
        const double z1 = y1 / e1;
        const double g = z0 * z0 + z1 * z1 - 1;
        if (g == 0)
            return 0;
        const double r0 = (e0 / e1) * (e0 / e1);
        const double s = foot_root(r0, z0, z1);
        return std::hypot(r0 * y0 / (s + r0) - y0, y1 / (s + 1) - y1);
    }
    const double numer0 = e0 * y0;
    const double denom0 = e0 * e0 - e1 * e1;
    if (numer0 < denom0) {
        const double xde0 = numer0 / denom0;
        return std::hypot(e0 * xde0 - y0, e1 * std::sqrt(1 - xde0 * xde0));
    }
    return std::abs(y0 - e0);
}

struct Ellipse {
    double cx = 0;
    double cy = 0;
    double a = 0;
    double b = 0;
};

Ellipse inscribed(const QRect& box)
{
    return {(box.left() + box.right()) / 2.0, (box.top() + box.bottom()) / 2.0, (box.right() - box.left()) / 2.0,
            (box.bottom() - box.top()) / 2.0};
}

// Calls row(y) for each picture row from top to bottom.
template <typename Row>
void each_row(const QImage& picture, double top, double bottom, Row row)
{
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(picture.height() - 1, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y)
        row(y);
}

void bresenham(QImage& picture, int x1, int y1, int x2, int y2, QRgb colour)
{
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set_pixel(picture, x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

}  // namespace

bool as_drawable(QImage& picture)
{
    if (picture.isNull())
        return false;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(QImage::Format_RGB32);
    return true;
}

std::optional<QRgb> pixel_at(const QImage& picture, int x, int y)
{
    if (!drawable(picture) || x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return std::nullopt;
    return row_of(picture, y)[x];
}

bool set_pixel(QImage& picture, int x, int y, QRgb colour)
{
    if (!drawable(picture) || x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return false;
    row_of(picture, y)[x] = colour;
    return true;
}

void copy_block(QImage& to, QPoint at, const QImage& from, const QRect& source)
{
    // Clip the source to its picture, move the target by what was cut off,
    // then clip the target and cut the source alike.
    if (!drawable(to) || !drawable(from))
        return;
    if (&to == &from) {
        // Within one picture the two areas may overlap: copy from a snapshot.
        const QImage snapshot = from.copy();
        copy_block(to, at, snapshot, source);
        return;
    }
    const QRect src = source.intersected(from.rect());
    if (src.isEmpty())
        return;
    const QPoint shift = at - source.topLeft();
    const QRect dst = src.translated(shift).intersected(to.rect());
    if (dst.isEmpty())
        return;
    const QPoint from_at = dst.topLeft() - shift;
    const auto bytes = static_cast<std::size_t>(dst.width()) * sizeof(QRgb);
    for (int i = 0; i < dst.height(); ++i)
        std::memcpy(row_of(to, dst.top() + i) + dst.left(), row_of(from, from_at.y() + i) + from_at.x(), bytes);
}

void stretch(QImage& to, const QRect& target, const QImage& from, const QRect& source)
{
    if (target.isEmpty() || source.isEmpty() || !drawable(to) || !drawable(from))
        return;
    if (&to == &from) {
        const QImage snapshot = from.copy();
        stretch(to, target, snapshot, source);
        return;
    }
    const QRect drawn = target.intersected(to.rect());
    if (drawn.isEmpty())
        return;
    // Column map once, then each target row copies through it.
    std::vector<int> columns(static_cast<std::size_t>(drawn.width()));
    for (int i = 0; i < drawn.width(); ++i) {
        const std::int64_t offset =
            static_cast<std::int64_t>(drawn.left() + i - target.left()) * source.width() / target.width();
        const auto sx = static_cast<int>(source.left() + offset);
        columns[static_cast<std::size_t>(i)] = sx >= 0 && sx < from.width() ? sx : -1;
    }
    for (int ty = drawn.top(); ty <= drawn.bottom(); ++ty) {
        const std::int64_t offset = static_cast<std::int64_t>(ty - target.top()) * source.height() / target.height();
        const auto sy = static_cast<int>(source.top() + offset);
        if (sy < 0 || sy >= from.height())
            continue;
        const QRgb* in = row_of(from, sy);
        QRgb* out = row_of(to, ty) + drawn.left();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] >= 0)
                out[i] = in[columns[i]];
        }
    }
}

ViewCopy view_copy(double zoom, int h, int v, QSize viewport, QSize view_inner)
{
    ViewCopy copy;
    if (zoom == 100.0) {
        copy.block = true;
        copy.target = QRect(QPoint(0, 0), view_inner);
        copy.source = copy.target;
        return copy;
    }
    copy.target = QRect(QPoint(h, v), viewport);
    copy.source = view::visible_source(h, v, viewport, zoom);
    return copy;
}

bool pen_moved(int x, int y, double cx, double cy)
{
    return x + 0.5 < cx || x - 0.5 > cx || y + 0.5 < cy || y - 0.5 > cy;
}

int pen_width(double setting)
{
    return std::max(1, rounded(setting));
}

void draw_line(QImage& picture, double x1, double y1, double x2, double y2, int width, QRgb colour)
{
    if (width <= 1) {
        bresenham(picture, rounded(x1), rounded(y1), rounded(x2), rounded(y2), colour);
        return;
    }
    const double shift = even_shift(width);
    const double ax = x1 - shift;
    const double ay = y1 - shift;
    const double bx = x2 - shift;
    const double by = y2 - shift;
    const double r = width / 2.0;
    const double r2 = r * r + k_edge;
    const double vx = bx - ax;
    const double vy = by - ay;
    const double len2 = vx * vx + vy * vy;
    const auto within = [&](int x, int y) {
        double t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = x - (ax + t * vx);
        const double dy = y - (ay + t * vy);
        return dx * dx + dy * dy <= r2;
    };
    if (!drawable(picture))
        return;
    // The stroke is convex: each row meets it in one run, which lies inside
    // the hull of the row's runs through the two end discs and the band
    // between them. Only the pixels of that hull (and one either side) are
    // measured.
    const double len = std::sqrt(len2);
    each_row(picture, std::min(ay, by) - r, std::max(ay, by) + r, [&](int y) {
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        const auto take = [&](double a, double b) {
            lo = std::min(lo, std::min(a, b));
            hi = std::max(hi, std::max(a, b));
        };
        for (const auto& [cx, cy] : {std::pair(ax, ay), std::pair(bx, by)}) {
            const double dy = y - cy;
            if (std::abs(dy) <= r)
                take(cx - std::sqrt(r * r - dy * dy), cx + std::sqrt(r * r - dy * dy));
        }
        if (len2 > 0) {
            // Along the segment: 0 <= (p - a) . v <= |v|^2; across it:
            // |(p - a) x v| <= r |v|. Each bounds x on this row unless its
            // direction is level with the row.
            double from = -std::numeric_limits<double>::infinity();
            double to = -from;
            const double along = (y - ay) * vy;
            const double across = (y - ay) * vx;
            bool meets = true;
            if (vx != 0) {
                const double p = ax - along / vx;
                const double q = ax + (len2 - along) / vx;
                from = std::max(from, std::min(p, q));
                to = std::min(to, std::max(p, q));
            } else {
                meets = along >= 0 && along <= len2;
            }
            if (vy != 0) {
                const double p = ax + (across - r * len) / vy;
                const double q = ax + (across + r * len) / vy;
                from = std::max(from, std::min(p, q));
                to = std::min(to, std::max(p, q));
            } else {
                meets = meets && std::abs(across) <= r * len;
            }
            if (meets && from <= to)
                take(from, to);
        }
        if (lo > hi)
            return;
        const int x0 = std::max(0, static_cast<int>(std::floor(lo)) - 1);
        const int x1 = std::min(picture.width() - 1, static_cast<int>(std::ceil(hi)) + 1);
        QRgb* line = row_of(picture, y);
        for (int x = x0; x <= x1; ++x)
            if (within(x, y))
                line[x] = colour;
    });
}

void draw_dot(QImage& picture, double x, double y, int width, QRgb colour)
{
    draw_line(picture, x, y, x, y, width, colour);
}

QRect box_between(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

void rectangle_border(QImage& picture, const QRect& box, int width, QRgb colour)
{
    width = std::max(width, 1);
    const int l = box.left();
    const int t = box.top();
    const int r = box.right();
    const int b = box.bottom();
    fill_span_box(picture, band_low(l, width), band_low(t, width), band_high(r, width), band_high(t, width), colour);
    fill_span_box(picture, band_low(l, width), band_low(b, width), band_high(r, width), band_high(b, width), colour);
    fill_span_box(picture, band_low(l, width), band_low(t, width), band_high(l, width), band_high(b, width), colour);
    fill_span_box(picture, band_low(r, width), band_low(t, width), band_high(r, width), band_high(b, width), colour);
}

void rectangle_fill(QImage& picture, const QRect& box, QRgb colour)
{
    fill_span_box(picture, box.left(), box.top(), box.right(), box.bottom(), colour);
}

namespace {

// Half the width of a row of the ellipse scaled by k, dy from its centre;
// negative where the row misses it.
double half_row(const Ellipse& e, double k, double dy)
{
    const double b = k * e.b;
    if (std::abs(dy) > b)
        return -1;
    if (b <= 0)
        return k * e.a;
    const double t = dy / b;
    return k * e.a * std::sqrt(std::max(0.0, 1 - t * t));
}


// The ring of pixels whose centres lie within width / 2 of the ellipse's
// curve. Only pixels near the curve are measured: a point on the ellipse
// scaled by k lies at least |k - 1| times the smaller radius from the
// curve, so each row is measured between the rows of the ellipses scaled to
// either side of the ring.
void ring(QImage& picture, const Ellipse& e, int width, QRgb colour)
{
    if (!drawable(picture))
        return;
    const double half = width / 2.0;
    const double small = std::min(e.a, e.b);
    const double k_out = small > 0 ? 1 + (half + 1) / small : 0;
    const double k_in = small > 0 ? 1 - (half + 1) / small : 0;
    const double reach = std::max(e.a, e.b) + half + 1;
    each_row(picture, e.cy - reach, e.cy + reach, [&](int y) {
        const double dy = y - e.cy;
        double outer = k_out > 0 ? half_row(e, k_out, dy) : reach;
        if (outer < 0)
            return;
        outer = std::min(outer, reach);
        const double inner = k_in > 0 ? half_row(e, k_in, dy) : -1;
        QRgb* line = row_of(picture, y);
        const auto measure = [&](double from, double to) {
            const int x0 = std::max(0, static_cast<int>(std::floor(from)));
            const int x1 = std::min(picture.width() - 1, static_cast<int>(std::ceil(to)));
            for (int x = x0; x <= x1; ++x)
                if (distance_to_ellipse(x - e.cx, dy, e.a, e.b) <= half + k_edge)
                    line[x] = colour;
        };
        if (inner <= 0) {
            measure(e.cx - outer, e.cx + outer);
        } else {
            measure(e.cx - outer, e.cx - inner);
            measure(e.cx + inner, e.cx + outer);
        }
    });
}

void solid(QImage& picture, const Ellipse& e, QRgb colour)
{
    if (!drawable(picture))
        return;
    each_row(picture, e.cy - e.b, e.cy + e.b, [&](int y) {
        const double dy = y - e.cy;
        const double half = half_row(e, 1, dy);
        if (half < 0 && !in_ellipse(0, dy, e.a, e.b))
            return;
        // The row's run, its ends settled by the inclusive test itself.
        int x0 = static_cast<int>(std::floor(e.cx - std::max(half, 0.0))) - 1;
        int x1 = static_cast<int>(std::ceil(e.cx + std::max(half, 0.0))) + 1;
        while (x0 <= x1 && !in_ellipse(x0 - e.cx, dy, e.a, e.b))
            ++x0;
        while (x1 >= x0 && !in_ellipse(x1 - e.cx, dy, e.a, e.b))
            --x1;
        fill_span_box(picture, x0, y, x1, y, colour);
    });
}

// An even border lies half a pixel up and left, and so does a fill under it.
Ellipse shifted(const QRect& box, int width)
{
    Ellipse e = inscribed(box);
    e.cx -= even_shift(width);
    e.cy -= even_shift(width);
    return e;
}

}  // namespace

void ellipse_border(QImage& picture, const QRect& box, int width, QRgb colour)
{
    width = std::max(width, 1);
    ring(picture, shifted(box, width), width, colour);
}

void ellipse_fill(QImage& picture, const QRect& box, QRgb colour)
{
    solid(picture, inscribed(box), colour);
}

void draw_rectangle(QImage& picture, const QRect& box, ShapeStyle style, int width, QRgb foreground, QRgb background)
{
    switch (style) {
    case ShapeStyle::border:
        rectangle_border(picture, box, width, foreground);
        break;
    case ShapeStyle::border_and_fill:
        rectangle_fill(picture, box, background);
        rectangle_border(picture, box, width, foreground);
        break;
    case ShapeStyle::fill:
        rectangle_fill(picture, box, foreground);
        rectangle_border(picture, box, 1, foreground);
        break;
    }
}

void draw_ellipse(QImage& picture, const QRect& box, ShapeStyle style, int width, QRgb foreground, QRgb background)
{
    switch (style) {
    case ShapeStyle::border:
        ellipse_border(picture, box, width, foreground);
        break;
    case ShapeStyle::border_and_fill:
        width = std::max(width, 1);
        solid(picture, shifted(box, width), background);
        ring(picture, shifted(box, width), width, foreground);
        break;
    case ShapeStyle::fill:
        ellipse_fill(picture, box, foreground);
        ellipse_border(picture, box, 1, foreground);
        break;
    }
}

bool flood_fill(QImage& picture, int x, int y, QRgb colour)
{
    const auto start = pixel_at(picture, x, y);
    if (!start || *start == colour)
        return false;
    const QRgb seed = *start;
    const int w = picture.width();
    const int h = picture.height();
    // Each entry is a pixel of the seed colour to grow a span from; a span
    // fills its row both ways, then leaves one entry per run of the seed
    // colour in the rows above and below it.
    uchar* const bits = picture.bits();
    const auto stride = static_cast<std::size_t>(picture.bytesPerLine());
    const auto line_at = [&](int row) {
        return reinterpret_cast<QRgb*>(bits + stride * static_cast<std::size_t>(row));
    };
    std::vector<QPoint> stack;
    stack.emplace_back(x, y);
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        QRgb* line = line_at(p.y());
        if (line[p.x()] != seed)
            continue;
        int left = p.x();
        while (left > 0 && line[left - 1] == seed)
            --left;
        int right = p.x();
        while (right + 1 < w && line[right + 1] == seed)
            ++right;
        std::fill(line + left, line + right + 1, colour);
        for (const int ny : {p.y() - 1, p.y() + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const QRgb* next = line_at(ny);
            bool in_run = false;
            for (int nx = left; nx <= right; ++nx) {
                const bool match = next[nx] == seed;
                if (match && !in_run)
                    stack.emplace_back(nx, ny);
                in_run = match;
            }
        }
    }
    return true;
}

}  // namespace raster
