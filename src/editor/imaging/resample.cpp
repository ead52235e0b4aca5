/*
 * Makes resized, turned, padded and framed copies of a picture. The source is first brought to
 * RGB32 and the target comes from make_picture, so a refused size ends the call before any pixel
 * is computed. Resizing turns a method number into a kernel, the kernel into a table of source
 * pixels and weights per axis, and then applies both tables to each result row. Rotation copies
 * pixels for quarter turns and blends four neighbours for other angles. A border is a canvas with
 * the picture set in from the corner.
 */
#include "editor/imaging/resample.h"

#include "app/value_convert.h"
#include "editor/imaging/limits.h"
#include "editor/imaging/rows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace imaging {

namespace {

constexpr double pi = std::numbers::pi;

int round_int(double v)
{
    return static_cast<int>(convert::round_half_even(v));
}

// A real held to 0..255 and rounded half to even. Adding and taking away
// 2^52 leaves no fraction bits, so the sum rounds by the default rounding,
// half to even: the same as convert::round_half_even inside 0..255, without
// its call.
int channel(double v)
{
    // Written as a negation so that NaN also ends here; v <= 0.0 would let it through to the
    // integer cast, which is undefined for NaN.
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    // 126.5 gives 126 and 127.5 gives 128. The addition and subtraction must stay as written:
    // floating-point options that allow reassociation could cancel them, and the cast would then
    // truncate.
    constexpr double whole = 4503599627370496.0;
    return static_cast<int>((v + whole) - whole);
}

double sinc(double x)
{
    // The limit at zero, where the formula below would divide zero by zero.
    if (x == 0.0)
        return 1.0;
    const double px = pi * x;
    return std::sin(px) / px;
}

// The cubic of the B, C family (B-spline, Catmull-Rom, Mitchell, ...).
double cubic(double x, double b, double c)
{
    x = std::abs(x);
    // With b = 0 the curve is 1 at x = 0 and 0 at x = 1, so a resize to the same size keeps the
    // pixels. With b = 1, c = 0 it is 2/3 and 1/6 there, which smooths even at the same size.
    if (x < 1.0)
        return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
    if (x < 2.0)
        return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6;
    return 0.0;
}

enum class Sampling { kernel, nearest, area };

// The support is the kernel's half width in source pixels before any stretching. The weight
// function is null for nearest and area, which taps_for handles before it would call it.
struct Kernel {
    Sampling sampling = Sampling::kernel;
    double support = 1.0;
    double (*weight)(double) = nullptr;
};

double triangle(double x)
{
    return std::max(0.0, 1.0 - std::abs(x));
}
// Has no cut-off of its own: the support of 0.5 in kernel_of is what limits its width.
double box(double)
{
    return 1.0;
}
double hamming(double x)
{
    return std::abs(x) >= 3 ? 0.0 : sinc(x) * (0.54 + 0.46 * std::cos(pi * x / 3));
}
double hanning(double x)
{
    return std::abs(x) >= 3 ? 0.0 : sinc(x) * (0.5 + 0.5 * std::cos(pi * x / 3));
}
// Sigma is 0.5. The curve does not reach zero by itself; the support of 2 cuts it where it has
// fallen to exp(-8), about 0.0003.
double gaussian(double x)
{
    return std::exp(-x * x / (2 * 0.5 * 0.5));
}
// The two pieces meet at x = 0.5, where both give 0.5, and the outer one falls to 0 at 1.5.
double bell(double x)
{
    x = std::abs(x);
    if (x < 0.5)
        return 0.75 - x * x;
    if (x < 1.5)
        return 0.5 * (x - 1.5) * (x - 1.5);
    return 0.0;
}
double bspline(double x)
{
    return cubic(x, 1.0, 0.0);
}
double catrom(double x)
{
    return cubic(x, 0.0, 0.5);
}
double keys075(double x)
{
    return cubic(x, 0.0, 0.75);
}
double keys1(double x)
{
    return cubic(x, 0.0, 1.0);
}
double mitchell(double x)
{
    return cubic(x, 1.0 / 3, 1.0 / 3);
}
double lanczos3(double x)
{
    return std::abs(x) >= 3 ? 0.0 : sinc(x) * sinc(x / 3);
}
double sinc4(double x)
{
    return std::abs(x) >= 4 ? 0.0 : sinc(x);
}
// Falls smoothly from 1 at x = 0 through 0.5 at x = 0.5 to 0 at x = 1.
double hermite(double x)
{
    x = std::abs(x);
    return x < 1.0 ? (2 * x - 3) * x * x + 1 : 0.0;
}

// Each support has to match the reach of its weight function, because taps_for samples no further
// than that; too small a number would cut the kernel short. Method numbers without a case get the
// triangle.
Kernel kernel_of(int method)
{
    switch (method) {
    case 1:
    case 21:
        return {Sampling::kernel, 2.0, catrom};
    case 2:
        return {Sampling::nearest, 0.0, nullptr};
    case 3:
        return {Sampling::area, 0.0, nullptr};
    case 5:
        return {Sampling::kernel, 0.5, box};
    case 7:
        return {Sampling::kernel, 3.0, hamming};
    case 9:
        return {Sampling::kernel, 2.0, gaussian};
    case 10:
        return {Sampling::kernel, 1.5, bell};
    case 11:
        return {Sampling::kernel, 2.0, bspline};
    case 12:
        return {Sampling::kernel, 2.0, keys075};
    case 13:
        return {Sampling::kernel, 2.0, keys1};
    case 15:
        return {Sampling::kernel, 3.0, lanczos3};
    case 16:
        return {Sampling::kernel, 2.0, mitchell};
    case 17:
        return {Sampling::kernel, 4.0, sinc4};
    case 18:
        return {Sampling::kernel, 1.0, hermite};
    case 20:
        return {Sampling::kernel, 3.0, hanning};
    default:
        return {Sampling::kernel, 1.0, triangle};
    }
}

// The source pixels and normalised weights of each result pixel along one axis.
struct Taps {
    std::vector<int> start;  // per result pixel: first entry in index/weight
    std::vector<int> index;  // source pixel, already held to the picture
    std::vector<double> weight;
};

// Result pixel x owns the entries from start[x] up to, but not including, start[x + 1]. Its
// weights add up to 1 within rounding, so a flat area keeps its value. Both sides must be at least
// 1: new_side is a divisor, and the clamp needs a valid range.
Taps taps_for(int old_side, int new_side, const Kernel& k)
{
    Taps t;
    t.start.reserve(static_cast<size_t>(new_side) + 1);
    const double ratio = static_cast<double>(old_side) / new_side;  // 1 / f
    auto add = [&t, old_side](int i, double w) {
        // Positions past the edge repeat the edge pixel. The same index may therefore occur
        // several times for one result pixel, and its weights simply add up.
        t.index.push_back(std::clamp(i, 0, old_side - 1));
        t.weight.push_back(w);
    };
    Sampling sampling = k.sampling;
    // When the side does not shrink, a result pixel spans at most one source pixel, so there is no
    // area to average.
    if (sampling == Sampling::area && new_side >= old_side)
        sampling = Sampling::nearest;
    for (int x = 0; x < new_side; ++x) {
        t.start.push_back(static_cast<int>(t.index.size()));
        if (sampling == Sampling::nearest) {
            // Takes the source pixel under the result pixel's centre: from 4 to 2 pixels the ratio
            // is 2, and results 0 and 1 read sources 1 and 3.
            add(static_cast<int>(std::floor((x + 0.5) * ratio)), 1.0);
            continue;
        }
        if (sampling == Sampling::area) {
            // The result pixel's span in source pixels. From 3 to 2 the ratio is 1.5, so result 0
            // spans 0 to 1.5 and weighs sources 0 and 1 by 1 / 1.5 and 0.5 / 1.5.
            const double lo = x * ratio;
            const double hi = (x + 1) * ratio;
            for (int i = static_cast<int>(std::floor(lo)); i < hi && i < old_side; ++i) {
                const double cover = std::min(hi, i + 1.0) - std::max(lo, static_cast<double>(i));
                if (cover > 0)
                    add(i, cover / ratio);
            }
            continue;
        }
        // The result pixel's centre in source coordinates, where source pixel i has its centre at
        // i + 0.5. Shrinking stretches the kernel by the ratio so that no source pixels are
        // skipped; enlarging leaves it at its own width. From 2 to 4 with the triangle, result 1
        // has c = 0.75 and weighs sources 0 and 1 by 0.75 and 0.25.
        const double c = (x + 0.5) * ratio;
        const double s = std::max(1.0, ratio);
        const double r = k.support * s;
        // The added 0.5 selects the pixels whose centres lie above c - r and up to c + r, not
        // those the range merely touches.
        const int first = static_cast<int>(std::floor(c - r + 0.5));
        const int end = static_cast<int>(std::floor(c + r + 0.5));
        const size_t from = t.index.size();
        double sum = 0;
        for (int i = first; i < end; ++i) {
            const double w = k.weight((i + 0.5 - c) / s);
            add(i, w);
            sum += w;
        }
        if (sum == 0.0 || t.index.size() == from) {
            // No weight at all (cannot happen with the kernels above): nearest.
            t.index.resize(from);
            t.weight.resize(from);
            add(static_cast<int>(std::floor(c)), 1.0);
            continue;
        }
        // Sampled weights rarely add up to 1 by themselves: a box shrinking by 2 collects 1 + 1,
        // and without this division the picture would be twice as bright.
        for (size_t j = from; j < t.weight.size(); ++j)
            t.weight[j] /= sum;
    }
    // The closing entry lets the last result pixel find its end like the others.
    t.start.push_back(static_cast<int>(t.index.size()));
    return t;
}

}  // namespace

// A height of 0 means keep the proportions: 400 x 300 at width 200 gives height 150. The upper
// bound keeps a very large product within int, and make_picture then refuses the size.
QSize resize_target(QSize old, int width, int height)
{
    if (height == 0 && old.width() > 0)
        height = round_int(std::min(static_cast<double>(old.height()) * width / old.width(),
                                    static_cast<double>(std::numeric_limits<int>::max())));
    return {std::max(1, width), std::max(1, height)};
}

// Each result row is made in two steps: the source rows it needs are summed into one line of
// source width, and that line is then resampled across. No intermediate picture is needed, and the
// values stay unrounded until the final pixel.
QImage resize(const QImage& image, int width, int height, int method, QString* reason)
{
    const QImage src = as_rgb32(image);
    const QSize size = resize_target(src.size(), width, height);
    QImage out = make_picture(size.width(), size.height(), reason);
    // A null source needs its own test, since resize_target raises sides to 1 and the target may
    // well be allocated. It also keeps a side of 0 away from taps_for.
    if (out.isNull() || src.isNull())
        return out.isNull() ? out : QImage();
    const Kernel k = kernel_of(method);
    const Taps rows = taps_for(src.height(), size.height(), k);
    const Taps cols = taps_for(src.width(), size.width(), k);
    const int old_w = src.width();
    const int new_w = size.width();
    for_rows(size.height(), [&](int first, int end) {
        // The gathered row as three planes: red, green and blue.
        std::vector<double> line(static_cast<size_t>(old_w) * 3);
        double* red = line.data();
        double* green = red + old_w;
        double* blue = green + old_w;
        for (int y = first; y < end; ++y) {
            // The line is reused for every row of this share and is only added to below, so it
            // must start from zero.
            std::fill(line.begin(), line.end(), 0.0);
            for (int j = rows.start[y]; j < rows.start[y + 1]; ++j) {
                const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(rows.index[j]));
                const double w = rows.weight[j];
                for (int x = 0; x < old_w; ++x) {
                    const QRgb p = s[x];
                    red[x] += w * static_cast<double>((p >> 16) & 0xFFu);
                    green[x] += w * static_cast<double>((p >> 8) & 0xFFu);
                    blue[x] += w * static_cast<double>(p & 0xFFu);
                }
            }
            // Kernels with negative weights can overshoot. Holding the line to 0..255 here,
            // without rounding, keeps an overshoot of the first step from carrying into the
            // second.
            for (double& v : line)
                v = v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v);
            auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
            const int* index = cols.index.data();
            const double* weight = cols.weight.data();
            for (int x = 0; x < new_w; ++x) {
                double r = 0, g = 0, b = 0;
                for (int j = cols.start[x]; j < cols.start[x + 1]; ++j) {
                    const double w = weight[j];
                    const int at = index[j];
                    r += w * red[at];
                    g += w * green[at];
                    b += w * blue[at];
                }
                d[x] = qRgb(channel(r), channel(g), channel(b));
            }
        }
    });
    return out;
}

namespace {

// The number of clockwise quarter turns when degrees is a whole multiple of
// 90, else -1.
int quarter_turns(double degrees)
{
    // fmod keeps the sign, hence the wrap at the end: -90 gives q = -1 and returns 3, while 450
    // gives 90 and returns 1.
    const double turned = std::fmod(degrees, 360.0);
    const double q = turned / 90.0;
    if (q != std::floor(q))
        return -1;
    return (static_cast<int>(q) % 4 + 4) % 4;
}

}  // namespace

// The box around the turned picture: 100 x 50 at 30 degrees gives 112 x 93. Quarter turns are
// answered first, so their sizes are exact and free of sine and cosine rounding.
QSize rotated_size(QSize old, double degrees)
{
    if (!std::isfinite(degrees))
        degrees = 0;
    const int q = quarter_turns(degrees);
    if (q >= 0)
        return q % 2 ? old.transposed() : old;
    const double a = degrees * pi / 180.0;
    const double c = std::abs(std::cos(a));
    const double s = std::abs(std::sin(a));
    return {round_int(old.width() * c + old.height() * s), round_int(old.width() * s + old.height() * c)};
}

QImage rotate(const QImage& image, double degrees, ColorValue fill, QString* reason)
{
    const QImage src = as_rgb32(image);
    // The same replacement as in rotated_size, so that the size and the pixels are worked out from
    // the same angle.
    if (!std::isfinite(degrees))
        degrees = 0;
    const QSize size = rotated_size(src.size(), degrees);
    QImage out = make_picture(size.width(), size.height(), reason);
    if (out.isNull() || src.isNull())
        return out.isNull() ? out : QImage();
    const int w = src.width();
    const int h = src.height();
    const int q = quarter_turns(degrees);
    if (q >= 0) {
        const int out_w = size.width();
        const uchar* bits = src.constBits();
        const qsizetype stride = src.bytesPerLine();
        const auto line = [bits, stride](int y) { return reinterpret_cast<const QRgb*>(bits + stride * y); };
        // Fetched once before the rows are shared out, because bits() may detach the image; the
        // threads then only do pointer arithmetic.
        uchar* out_bits = out.bits();
        const qsizetype out_stride = out.bytesPerLine();
        for_rows(size.height(), [&](int first, int end) {
            // In tiles of 64 x 64 result pixels, so that the source rows a
            // tile reads down a column stay in the cache.
            constexpr int tile = 64;
            for (int top = first; top < end; top += tile) {
                const int bottom = std::min(end, top + tile);
                for (int left = 0; left < out_w; left += tile) {
                    const int right = std::min(out_w, left + tile);
                    for (int y = top; y < bottom; ++y) {
                        auto* d = reinterpret_cast<QRgb*>(out_bits + out_stride * y);
                        // The source pixel that lands on (x, y) after q clockwise turns.
                        if (q == 0) {
                            std::copy(line(y) + left, line(y) + right, d + left);
                        } else if (q == 1) {
                            // Result (0, 0) reads column 0 of the last source row: the bottom left
                            // corner moves to the top left.
                            for (int x = left; x < right; ++x)
                                d[x] = line(h - 1 - x)[y];
                        } else if (q == 2) {
                            const QRgb* s = line(h - 1 - y);
                            for (int x = left; x < right; ++x)
                                d[x] = s[w - 1 - x];
                        } else {
                            // Result (0, 0) reads the last column of source row 0: the top right
                            // corner moves to the top left.
                            for (int x = left; x < right; ++x)
                                d[x] = line(x)[w - 1 - y];
                        }
                    }
                }
            }
        });
        return out;
    }
    const QRgb background = fill_rgb(fill);
    const double a = degrees * pi / 180.0;
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    const double half_w = w / 2.0;
    const double half_h = h / 2.0;
    const double out_half_w = size.width() / 2.0;
    const double out_half_h = size.height() / 2.0;
    const uchar* bits = src.constBits();
    const qsizetype stride = src.bytesPerLine();
    auto pixel = [&](int x, int y) {
        // Neighbours outside the source count as background, so the turned picture's edges blend
        // into the fill instead of ending in steps.
        if (x < 0 || y < 0 || x >= w || y >= h)
            return background;
        return reinterpret_cast<const QRgb*>(bits + stride * y)[x];
    };
    uchar* out_bits = out.bits();
    const qsizetype out_stride = out.bytesPerLine();
    const int out_w = size.width();
    // In tiles of 64 x 64 result pixels: a result row walks across the
    // source's rows, a tile reads a small patch of them again and again.
    constexpr int tile = 64;
    // Writes only inside its own rectangle of the result, so tiles can be filled at the same time.
    const auto turn_tile = [&](int top, int bottom, int left, int right) {
        for (int y = top; y < bottom; ++y) {
            auto* d = reinterpret_cast<QRgb*>(out_bits + out_stride * y);
            // Measured from pixel centre to picture centre. The 0.5 subtracted in u and v turns a
            // position back into an index, so a whole u means exactly that column, without
            // blending.
            const double dy = y + 0.5 - out_half_h;
            for (int x = left; x < right; ++x) {
                const double dx = x + 0.5 - out_half_w;
                // Clockwise on screen (y down) is x' = x cos - y sin,
                // y' = x sin + y cos; the source point is the inverse.
                const double u = dx * cs + dy * sn + half_w - 0.5;
                const double v = -dx * sn + dy * cs + half_h - 0.5;
                // floor and not a plain cast, which goes towards zero: u = -0.25 must give column
                // -1 with tx = 0.75, so that background and column 0 are mixed in the right
                // shares.
                const double fu = std::floor(u);
                const double fv = std::floor(v);
                const int x0 = static_cast<int>(fu);
                const int y0 = static_cast<int>(fv);
                const double tx = u - fu;
                const double ty = v - fv;
                QRgb p00, p10, p01, p11;
                // With all four neighbours inside, they are read directly; only points at or
                // beyond the edge pay for the bounds checks in pixel.
                if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h) {
                    const auto* top = reinterpret_cast<const QRgb*>(bits + stride * y0) + x0;
                    const auto* below = reinterpret_cast<const QRgb*>(bits + stride * (y0 + 1)) + x0;
                    p00 = top[0];
                    p10 = top[1];
                    p01 = below[0];
                    p11 = below[1];
                } else {
                    p00 = pixel(x0, y0);
                    p10 = pixel(x0 + 1, y0);
                    p01 = pixel(x0, y0 + 1);
                    p11 = pixel(x0 + 1, y0 + 1);
                }
                const auto mix = [&](int shift) {
                    const auto part = [shift](QRgb p) { return static_cast<int>((p >> shift) & 0xFFu); };
                    // Blends along both rows first and then between them: 100 and 200 at tx = 0.25
                    // give 125 for the upper row.
                    const double top = part(p00) + (part(p10) - part(p00)) * tx;
                    const double bottom = part(p01) + (part(p11) - part(p01)) * tx;
                    return channel(top + (bottom - top) * ty);
                };
                d[x] = qRgb(mix(16), mix(8), mix(0));
            }
        }
    };
    for_rows(size.height(), [&](int first, int end) {
        for (int top = first; top < end; top += tile) {
            for (int left = 0; left < out_w; left += tile)
                turn_tile(top, std::min(end, top + tile), left, std::min(out_w, left + tile));
        }
    });
    return out;
}

// The source's top left corner lands on (x, y), which may be negative; whatever falls outside the
// new size is cropped. A null source leaves just the fill.
QImage canvas(const QImage& image, int width, int height, ColorValue fill, int x, int y, QString* reason)
{
    const QImage src = as_rgb32(image);
    QImage out = make_picture(width, height, reason);
    if (out.isNull())
        return out;
    out.fill(fill_rgb(fill));
    // QRect's right and bottom are inclusive, hence the <= and the + 1 below. A source 10 wide at
    // x = -3 on a canvas 5 wide covers columns 0 to 4 and copies source columns 3 to 7.
    const QRect place = QRect(QPoint(x, y), src.size()).intersected(out.rect());
    for (int row = place.top(); row <= place.bottom(); ++row) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(row - y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(row));
        std::copy(s + (place.left() - x), s + (place.right() + 1 - x), d + place.left());
    }
    return out;
}

QImage border(const QImage& image, double thickness, QString* reason)
{
    // Beyond a million pixels every side is refused anyway; the bound keeps
    // the sums within whole numbers.
    const double t = std::isfinite(thickness) ? std::clamp(thickness, 0.0, 1e6) : 0.0;
    // The offset and the full sides are rounded separately. Thickness 1.5 around 10 pixels gives a
    // side of 13 with the picture at 2, leaving 1 pixel on the far side.
    const int at = round_int(t);
    return canvas(image, round_int(2 * t + image.width()), round_int(2 * t + image.height()), ColorValue{0, 255}, at,
                  at, reason);
}

}  // namespace imaging
