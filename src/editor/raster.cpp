#include "editor/raster.h"

#include "app/value_convert.h"
#include "editor/view_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

int rounded(double v)
{
    return static_cast<int>(convert::round_half_even(v));
}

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
// a and b, its rim included. A zero radius is the segment along the other
// axis; a negative one holds nothing.
bool in_ellipse(double dx, double dy, double a, double b, bool rim)
{
    if (a < 0 || b < 0)
        return false;
    if (a == 0 || b == 0) {
        if (a == 0 && std::abs(dx) > k_edge)
            return false;
        if (b == 0 && std::abs(dy) > k_edge)
            return false;
        return std::abs(dx) <= a + k_edge && std::abs(dy) <= b + k_edge;
    }
    const double q = (dx / a) * (dx / a) + (dy / b) * (dy / b);
    return rim ? q <= 1 + k_edge : q < 1 - k_edge;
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

// Sets every pixel of the clipped bounding box [x0, x1] x [y0, y1] for which
// `inside(x, y)` holds.
template <typename Inside>
void paint_where(QImage& picture, double x0, double y0, double x1, double y1, QRgb colour, Inside inside)
{
    if (!drawable(picture))
        return;
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(picture.width() - 1, static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(picture.height() - 1, static_cast<int>(std::ceil(y1)));
    for (int y = top; y <= bottom; ++y) {
        QRgb* line = nullptr;
        for (int x = left; x <= right; ++x) {
            if (!inside(x, y))
                continue;
            if (line == nullptr)
                line = row_of(picture, y);
            line[x] = colour;
        }
    }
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
    paint_where(picture, std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
                colour, [&](int x, int y) {
                    double t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0.0;
                    t = std::clamp(t, 0.0, 1.0);
                    const double dx = x - (ax + t * vx);
                    const double dy = y - (ay + t * vy);
                    return dx * dx + dy * dy <= r2;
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

void ellipse_border(QImage& picture, const QRect& box, int width, QRgb colour)
{
    width = std::max(width, 1);
    Ellipse e = inscribed(box);
    const double shift = even_shift(width);
    e.cx -= shift;
    e.cy -= shift;
    const double half = width / 2.0;
    const double oa = e.a + half;
    const double ob = e.b + half;
    const double ia = e.a - half;
    const double ib = e.b - half;
    const bool hollow = ia > 0 && ib > 0;
    paint_where(picture, e.cx - oa, e.cy - ob, e.cx + oa, e.cy + ob, colour, [&](int x, int y) {
        const double dx = x - e.cx;
        const double dy = y - e.cy;
        return in_ellipse(dx, dy, oa, ob, true) && !(hollow && in_ellipse(dx, dy, ia, ib, false));
    });
}

void ellipse_fill(QImage& picture, const QRect& box, QRgb colour)
{
    const Ellipse e = inscribed(box);
    paint_where(picture, e.cx - e.a, e.cy - e.b, e.cx + e.a, e.cy + e.b, colour,
                [&](int x, int y) { return in_ellipse(x - e.cx, y - e.cy, e.a, e.b, true); });
}

void draw_rectangle(QImage& picture, const QRect& box, ShapeStyle style, int width, QRgb foreground,
                    QRgb background)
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
        ellipse_fill(picture, box, background);
        ellipse_border(picture, box, width, foreground);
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
    std::vector<QPoint> stack;
    stack.emplace_back(x, y);
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        QRgb* line = row_of(picture, p.y());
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
            const QRgb* next = row_of(picture, ny);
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
