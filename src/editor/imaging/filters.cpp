/*
 * Makes each filter's result as a new picture and leaves the source untouched. Simple filters hand
 * a function to one of two walkers, map_pixels() for a pixel's own value or map_neighbourhoods()
 * for its 3 x 3 surroundings; gamma, brightness and contrast first work out a table of 256 entries
 * for map_channels(). The Gaussian blur and the unsharp mask read unrounded rows from
 * GaussianBlur, while despeckle() runs its own loop over bytes. Calculated channels are rounded
 * and held to 0..255 by to_byte(). A null picture or a refused result size gives a null picture.
 */
#include "editor/imaging/filters.h"

#include "app/value_convert.h"
#include "editor/imaging/limits.h"
#include "editor/imaging/rows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

namespace imaging {

namespace {

int to_byte(double v)
{
    // Written as a negated test so that NaN, which fails every comparison, also gives 0 instead of
    // reaching the cast below.
    if (!(v > 0.0)) {
        return 0;
    }
    if (v >= 255.0) {
        return 255;
    }
    // Adding and taking away 2^52 leaves no fraction bits, so the sum rounds
    // to a whole number by the default rounding, half to even: the same as
    // convert::round_half_even for 0 < v < 255, without its call.
    constexpr double whole = 4503599627370496.0;
    // The two steps must stay separate: a build that lets the compiler reorder floating-point sums
    // could cancel them and cut the fraction off. As written, 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>((v + whole) - whole);
}

// Amount is a percentage: 0 keeps the original, 100 gives the filtered value, and more goes past
// it. From 100 towards 160, an amount of 50 gives 130. The result may leave 0..255 and is not
// rounded yet.
double blended(double original, double filtered, int amount)
{
    return original + (filtered - original) * amount / 100.0;
}

QImage blank_like(const QImage& source, QString* reason)
{
    return make_picture(source.width(), source.height(), reason);
}

QImage no_memory_for_blur(const QImage& source, QString* reason)
{
    if (reason != nullptr) {
        *reason = QStringLiteral("%1 x %2 pixels: no memory for the blur's working copy")
                      .arg(source.width())
                      .arg(source.height());
    }
    return {};
}

// The order 0 red, 1 green, 2 blue is also the order of the planes in the Gaussian rows;
// unsharp_mask() pairs the two by the same index.
int channel(QRgb p, int c)
{
    return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p);
}

QRgb from_doubles(double r, double g, double b)
{
    // qRgb() sets the top byte to 255, so the pixel is opaque whatever the source held there.
    return qRgb(to_byte(r), to_byte(g), to_byte(b));
}

// The picture as 32-bit RGB and a blank result of its size; a null result
// (with the reason) for a null picture or one too large to allocate.
std::pair<QImage, QImage> source_and_result(const QImage& image, QString* reason)
{
    if (image.isNull()) {
        return {};
    }
    QImage src = as_rgb32(image);
    QImage out = blank_like(src, reason);
    return {std::move(src), std::move(out)};
}

// Every pixel from its own value alone.
template <typename F>
QImage map_pixels(const QImage& image, QString* reason, const F& f)
{
    auto images = source_and_result(image, reason);
    const QImage& src = images.first;
    QImage& out = images.second;
    if (out.isNull()) {
        return {};
    }
    const int w = src.width();
    // Each band writes only its own rows, first to last - 1. The bands share f, so f must keep
    // nothing from one pixel to the next.
    for_rows(src.height(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                o[x] = f(in[x]);
            }
        }
    });
    return out;
}

// Every channel through the same table of 256 bytes.
QImage map_channels(const QImage& image, QString* reason, const std::array<int, 256>& table)
{
    // The table three times, each at its channel's place in a pixel.
    std::array<QRgb, 256> red{};
    std::array<QRgb, 256> green{};
    std::array<QRgb, 256> blue{};
    for (std::size_t i = 0; i < 256; ++i) {
        // The mask keeps an entry inside its own byte, so it cannot spill into the neighbouring
        // channel once shifted.
        const auto v = static_cast<QRgb>(table[i]) & 0xFFu;
        // Only the red table carries the opaque top byte, so joining the three entries with |
        // gives a complete pixel. With a table that changes nothing, 0xFF102030 is built from
        // 0xFF100000, 0x2000 and 0x30.
        red[i] = 0xFF000000u | (v << 16);
        green[i] = v << 8;
        blue[i] = v;
    }
    return map_pixels(image, reason,
                      [&](QRgb p) { return red[(p >> 16) & 0xFFu] | green[(p >> 8) & 0xFFu] | blue[p & 0xFFu]; });
}

// Every pixel from its 3 x 3 neighbourhood: f gets the nine pixels row by
// row, the centre at index 4.
template <typename F>
QImage map_neighbourhoods(const QImage& image, QString* reason, const F& f)
{
    auto images = source_and_result(image, reason);
    const QImage& src = images.first;
    QImage& out = images.second;
    if (out.isNull()) {
        return {};
    }
    const int w = src.width();
    const int h = src.height();
    // The function reads from src and writes to out, so a finished pixel never feeds into its
    // neighbours' results.
    for_rows(h, [&](int first, int last) {
        std::array<QRgb, 9> n{};
        for (int y = first; y < last; ++y) {
            // The rows above, at and below, held to the picture.
            const std::array<const QRgb*, 3> rows{
                reinterpret_cast<const QRgb*>(src.constScanLine(std::max(y - 1, 0))),
                reinterpret_cast<const QRgb*>(src.constScanLine(y)),
                reinterpret_cast<const QRgb*>(src.constScanLine(std::min(y + 1, h - 1)))};
            auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // Columns beyond the edge repeat the edge pixel: at x = 0 the three are 0, 0 and
                // 1, and in a picture one pixel wide all three are 0.
                const std::array<int, 3> at{std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
                std::size_t k = 0;
                for (const QRgb* row : rows) {
                    for (const int i : at) {
                        n[k++] = row[i];
                    }
                }
                o[x] = f(n);
            }
        }
    });
    return out;
}

QImage convolve3x3(const QImage& image, const std::array<double, 9>& kernel, double divisor, int amount,
                   QString* reason)
{
    return map_neighbourhoods(image, reason, [&](const std::array<QRgb, 9>& n) {
        std::array<double, 3> v{};
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (std::size_t k = 0; k < 9; ++k) {
                sum += kernel[k] * channel(n[k], c);
            }
            // The divisor is the sum of the kernel's weights in each call below, so an even area
            // keeps its value. For the plain mean, a centre of 90 among eight zeros gives 90 / 9 =
            // 10, and an amount of 50 blends that to 50.
            v[static_cast<std::size_t>(c)] = blended(channel(n[4], c), sum / divisor, amount);
        }
        return from_doubles(v[0], v[1], v[2]);
    });
}

// The Gaussian of sigma: its weights at the whole offsets -radius..radius
// (radius ceil(3 sigma)), normalised.
std::vector<double> gaussian_weights(double sigma)
{
    // Sigma must be above 0, because the weights divide by its square; both filters that blur
    // return early otherwise. A sigma of 1 gives radius 3 and seven weights.
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<double> weights;
    weights.reserve(static_cast<std::size_t>(radius) * 2 + 1);
    double total = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        const double k = std::exp(-(i * i) / (2.0 * sigma * sigma));
        weights.push_back(k);
        total += k;
    }
    // The tails beyond the radius are cut off, so the weights are divided by their own sum;
    // without this an even area would change its brightness.
    for (auto& k : weights) {
        k /= total;
    }
    return weights;
}

// The pass across the rows of a Gaussian blur, unrounded: each row's three
// channels as planes of reals (red, green, blue, w values each), the edge
// pixels repeated beyond the ends. Each value sums its taps from the left.
class GaussianAcross {
public:
    // Keeps references to the picture and the weights, so both must outlive it. The number of
    // weights is odd, so half of it, rounded down, is the radius: 7 gives 3.
    GaussianAcross(const QImage& src, const std::vector<double>& weights)
        : src_(src)
        , weights_(weights)
        , radius_(weights.size() / 2)
        , w_(static_cast<std::size_t>(src.width()))
        , padded_(w_ + 2 * radius_)
    {
    }

    // Row y of the source into to (3 w values).
    void row(int y, double* to)
    {
        const auto* in = reinterpret_cast<const QRgb*>(src_.constScanLine(y));
        const std::size_t padded_w = padded_.size();
        for (int c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            for (std::size_t x = 0; x < padded_w; ++x) {
                // Clamping before the subtraction keeps the unsigned index from wrapping below 0.
                // With a width of 4 and radius 3, places 0 to 3 read pixel 0, places 4 and 5 read
                // pixels 1 and 2, and places 6 to 9 read pixel 3.
                const std::size_t at = std::clamp<std::size_t>(x, radius_, radius_ + w_ - 1) - radius_;
                padded_[x] = static_cast<double>((in[at] >> shift) & 0xff);
            }
            double* plane = to + static_cast<std::size_t>(c) * w_;
            std::fill(plane, plane + w_, 0.0);
            // Tap t of pixel x reads padded place x + t, which is source column x + t - radius.
            // The taps form the outer loop, yet each value still gathers them from left to right,
            // and that order fixes the last bits of the sum.
            for (std::size_t t = 0; t < weights_.size(); ++t) {
                const double k = weights_[t];
                const double* from = padded_.data() + t;
                for (std::size_t x = 0; x < w_; ++x) {
                    plane[x] += k * from[x];
                }
            }
        }
    }

private:
    const QImage& src_;
    const std::vector<double>& weights_;
    std::size_t radius_;
    std::size_t w_;
    // Scratch space overwritten for each channel of each row, so two bands cannot share one
    // object. It is declared after radius_ and w_ because its size is built from them.
    std::vector<double> padded_;
};

// The Gaussian blur of a picture's channels, unrounded, row by row: the pass
// across the rows, then the pass down the columns adding the rows above and
// below in order. The rows across are kept for the whole picture when the
// blur reaches far (shared by every band of rows), else each band keeps the
// 2 radius + 1 rows in its reach in a ring. Building it may throw
// std::bad_alloc.
class GaussianBlur {
public:
    GaussianBlur(const QImage& src, double sigma)
        : src_(src)
        , weights_(gaussian_weights(sigma))
        , radius_(static_cast<int>(weights_.size() / 2))
        , w_(src.width())
        , h_(src.height())
    {
        // A ring a band holds beside the others' costs more than the whole
        // picture once the reach nears the band's height.
        const std::int64_t ring_rows = std::min<std::int64_t>(2 * radius_ + 1, h_);
        // In a picture 1000 rows high, radius 3 needs 7 rows and 7 * 16 = 112 keeps the rings;
        // radius 40 needs 81 and 1296 goes over, so the whole picture is kept. A picture no higher
        // than the reach is kept whole as well.
        if (ring_rows * 16 > h_) {
            // Three doubles a pixel make 24 bytes: a picture of 1000 x 1000 takes 24,000,000 bytes
            // here.
            frame_.resize(plane_size() * static_cast<std::size_t>(h_));
            // A band catches its own failure and only raises this flag, so that no exception
            // leaves the function given to for_rows(); the constructor throws once the bands are
            // done.
            std::atomic<bool> failed{false};
            for_rows(h_, [&](int first, int last) {
                try {
                    GaussianAcross across(src_, weights_);
                    for (int y = first; y < last; ++y) {
                        across.row(y, frame_.data() + plane_size() * static_cast<std::size_t>(y));
                    }
                } catch (const std::bad_alloc&) {
                    failed = true;
                }
            });
            if (failed) {
                throw std::bad_alloc();
            }
        }
    }

    // One band's reader of the blurred rows, asked in ascending order.
    class Rows {
    public:
        explicit Rows(const GaussianBlur& blur)
            : blur_(blur), across_(blur.src_, blur.weights_), out_(blur.plane_size())
        {
            // An empty frame means that the blur chose rings. From then on ring_size_ tells the
            // two cases apart, 0 standing for the shared frame.
            if (blur_.frame_.empty()) {
                ring_size_ = std::min(2 * blur_.radius_ + 1, blur_.h_);
                ring_.resize(blur_.plane_size() * static_cast<std::size_t>(ring_size_));
            }
        }

        // The blurred row y: red, green and blue planes of w values each.
        const double* row(int y)
        {
            if (ring_size_ > 0) {
                // A band that starts in the middle skips straight to the first row in its reach,
                // and later calls go on from where the last one stopped. With radius 3, row 10
                // prepares rows 7 to 13, and row 11 then adds only row 14.
                next_ = std::max({next_, y - blur_.radius_, 0});
                for (const int need = std::min(blur_.h_ - 1, y + blur_.radius_); next_ <= need; ++next_) {
                    // A row lives in the slot of its number modulo the ring size. With 7 slots row
                    // 14 replaces row 7, which row 11 no longer needs; asking for an earlier row
                    // again would find its slots overwritten.
                    across_.row(next_,
                                ring_.data() + blur_.plane_size() * static_cast<std::size_t>(next_ % ring_size_));
                }
            }
            std::fill(out_.begin(), out_.end(), 0.0);
            const std::size_t n = out_.size();
            double* out = out_.data();
            for (int i = -blur_.radius_; i <= blur_.radius_; ++i) {
                // Above the first and below the last row the edge row is repeated: at y = 0 with
                // radius 3, four of the seven taps read row 0.
                const double* from = across(std::clamp(y + i, 0, blur_.h_ - 1));
                const int tap = i + blur_.radius_;
                const double k = blur_.weights_[static_cast<std::size_t>(tap)];
                for (std::size_t v = 0; v < n; ++v) {
                    out[v] += k * from[v];
                }
            }
            // Points into the reader's own buffer, which the next call to row() overwrites, so the
            // caller must finish with one row before asking for another.
            return out;
        }

    private:
        const double* across(int y) const
        {
            if (ring_size_ == 0) {
                return blur_.frame_.data() + blur_.plane_size() * static_cast<std::size_t>(y);
            }
            return ring_.data() + blur_.plane_size() * static_cast<std::size_t>(y % ring_size_);
        }

        const GaussianBlur& blur_;
        GaussianAcross across_;
        std::vector<double> out_;
        std::vector<double> ring_;
        int ring_size_ = 0;
        int next_ = 0;
    };

    // Runs rows(reader, first, last) over bands of rows; a band that runs
    // out of memory makes the whole call throw std::bad_alloc.
    template <typename F>
    void for_bands(const F& rows) const
    {
        std::atomic<bool> failed{false};
        for_rows(h_, [&](int first, int last) {
            try {
                // Each band gets its own reader, because the ring, the scratch row and the output
                // row change with every call. The blur itself is only read.
                Rows reader(*this);
                rows(reader, first, last);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
        });
        if (failed) {
            throw std::bad_alloc();
        }
    }

private:
    std::size_t plane_size() const { return static_cast<std::size_t>(w_) * 3; }

    // Held by reference: the picture must live as long as the blur.
    const QImage& src_;
    // Declared before radius_, which is initialised from the number of weights.
    std::vector<double> weights_;
    int radius_;
    int w_;
    int h_;
    std::vector<double> frame_;  // every row across, when kept whole
};

// The median of nine values by a fixed series of 19 exchanges that leaves
// it in the middle place (each exchange puts the smaller first).
std::uint8_t median_of_nine(std::array<std::uint8_t, 9>& p)
{
    const auto order = [&p](std::size_t a, std::size_t b) {
        const std::uint8_t low = std::min(p[a], p[b]);
        p[b] = std::max(p[a], p[b]);
        p[a] = low;
    };
    // The first three lines sort each group of three: places 0 to 2, 3 to 5 and 6 to 8.
    order(1, 2), order(4, 5), order(7, 8);
    order(0, 1), order(3, 4), order(6, 7);
    order(1, 2), order(4, 5), order(7, 8);
    // These two lines and the first exchange of the next leave the largest of the three minima in
    // place 6, the middle one of the medians in place 4 and the smallest of the maxima in place 2.
    // For 9 1 8, 2 7 3 and 6 4 5 these are 4, 5 and 6.
    order(0, 3), order(5, 8), order(4, 7);
    order(3, 6), order(1, 4), order(2, 5);
    // From order(4, 2) on, the median of places 2, 4 and 6 is brought to place 4; in the example
    // that is 5. The two indices of an exchange need not ascend: the first one named receives the
    // smaller value.
    order(4, 7), order(4, 2), order(6, 4);
    order(4, 2);
    return p[4];
}

// The weights add up to 1, so a grey pixel's luma is its own value, and the result stays on the
// scale 0 to 255.
double luma(QRgb p)
{
    return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
}

// Hue in degrees 0..360, saturation and luminance 0..1.
struct HslReal {
    double h = 0.0;
    double s = 0.0;
    double l = 0.0;
};

HslReal hsl_of(Rgb rgb)
{
    const double r = std::clamp(rgb.red, 0, 255) / 255.0;
    const double g = std::clamp(rgb.green, 0, 255) / 255.0;
    const double b = std::clamp(rgb.blue, 0, 255) / 255.0;
    const double hi = std::max({r, g, b});
    const double lo = std::min({r, g, b});
    HslReal out;
    out.l = (hi + lo) / 2.0;
    const double d = hi - lo;
    // A grey has no hue and would divide by zero below, so it leaves with hue and saturation 0.
    if (d <= 0.0) {
        return out;
    }
    // Neither divisor can be 0 here: hi is above lo, so their sum is above 0 in the first case and
    // below 2 in the second.
    out.s = out.l <= 0.5 ? d / (hi + lo) : d / (2.0 - hi - lo);
    if (hi == r) {
        // Reds with more blue than green come out negative, and adding 6 before the remainder
        // brings them to the upper end of the circle: (255, 0, 128) gives about 330 degrees, not
        // -30.
        out.h = 60.0 * std::fmod((g - b) / d + 6.0, 6.0);
    } else if (hi == g) {
        out.h = 60.0 * ((b - r) / d + 2.0);
    } else {
        out.h = 60.0 * ((r - g) / d + 4.0);
    }
    return out;
}

// One channel along the hue circle, with t counted in turns: it climbs from p to q in the first
// sixth, stays at q up to one half, falls back to p by two thirds and then rests there.
double hue_part(double p, double q, double t)
{
    // Red asks a third of a turn ahead and blue a third behind, so t may fall outside 0..1. Taking
    // the floor away wraps it: -1/3 becomes 2/3.
    t = t - std::floor(t);
    if (t < 1.0 / 6.0) {
        return p + (q - p) * 6.0 * t;
    }
    if (t < 0.5) {
        return q;
    }
    if (t < 2.0 / 3.0) {
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    }
    return p;
}

}  // namespace

Hsl rgb_to_hsl(Rgb rgb)
{
    const HslReal v = hsl_of(rgb);
    // A full circle is spread over 255 steps, so green at 120 degrees becomes 85 and blue at 240
    // becomes 170.
    int hue = to_byte(v.h / 360.0 * 255.0);
    if (hue == 255) {
        hue = 0;  // a full turn is red again
    }
    return {hue, to_byte(v.s * 255.0), to_byte(v.l * 255.0)};
}

Rgb hsl_to_rgb(Hsl hsl)
{
    const double h = std::clamp(hsl.hue, 0, 255) / 255.0;
    const double s = std::clamp(hsl.saturation, 0, 255) / 255.0;
    const double l = std::clamp(hsl.luminance, 0, 255) / 255.0;
    if (s <= 0.0) {
        const int grey = to_byte(l * 255.0);
        return {grey, grey, grey};
    }
    // q is the highest and p the lowest channel, with the luminance halfway between them. Bytes
    // lose a little on the way there and back: pure green has luminance 127.5, stored as 128, and
    // returns as (1, 255, 1).
    const double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double p = 2.0 * l - q;
    return {to_byte(hue_part(p, q, h + 1.0 / 3.0) * 255.0), to_byte(hue_part(p, q, h) * 255.0),
            to_byte(hue_part(p, q, h - 1.0 / 3.0) * 255.0)};
}

QImage blur(const QImage& image, int amount, QString* reason)
{
    return convolve3x3(image, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9.0, amount, reason);
}

QImage blur_gaussian(const QImage& image, double amount, QString* reason)
{
    if (image.isNull()) {
        return {};
    }
    const QImage src = as_rgb32(image);
    // Zero, negative and NaN amounts all end here with an unchanged copy, since the blur needs a
    // sigma above 0.
    if (!(amount > 0.0)) {
        return src.copy();
    }
    QImage out = blank_like(src, reason);
    if (out.isNull()) {
        return {};
    }
    try {
        // The amount is scaled to a sigma: 50 gives 1, and 100 gives 2 with a reach of 6 pixels
        // each way.
        const GaussianBlur b(src, amount / 50.0);
        const std::size_t w = static_cast<std::size_t>(src.width());
        b.for_bands([&](GaussianBlur::Rows& rows, int first, int last) {
            for (int y = first; y < last; ++y) {
                const double* v = rows.row(y);
                auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
                for (std::size_t x = 0; x < w; ++x) {
                    // The only rounding of the blur; both passes before it work on reals, so no
                    // error builds up between them.
                    o[x] = from_doubles(v[x], v[w + x], v[2 * w + x]);
                }
            }
        });
    } catch (const std::bad_alloc&) {
        return no_memory_for_blur(src, reason);
    }
    return out;
}

QImage despeckle(const QImage& image, QString* reason)
{
    if (image.isNull()) {
        return {};
    }
    const QImage src = as_rgb32(image);
    QImage out = blank_like(src, reason);
    if (out.isNull()) {
        return {};
    }
    const int w = src.width();
    const int h = src.height();
    for_rows(h, [&](int first, int last) {
        // The rows above, at and below, each with its edge pixels repeated
        // once on both sides. A pixel's channels are bytes of its own, so
        // the medians of all channels are those of each byte place taken
        // alone: the exchanges below run over the rows' bytes.
        const std::size_t padded = static_cast<std::size_t>(w) + 2;
        // One buffer for each band holds the three rows end to end, refilled for every output row.
        // The two extra pixels in each row spare the inner loop a test for the edges.
        std::vector<QRgb> rows(padded * 3);
        const auto fill = [&](QRgb* to, int y) {
            const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(std::clamp(y, 0, h - 1)));
            to[0] = in[0];
            std::copy(in, in + w, to + 1);
            to[padded - 1] = in[w - 1];
        };
        for (int y = first; y < last; ++y) {
            for (int j = 0; j < 3; ++j) {
                fill(rows.data() + padded * static_cast<std::size_t>(j), y - 1 + j);
            }
            const auto* above = reinterpret_cast<const std::uint8_t*>(rows.data());
            const auto* at = above + padded * 4;
            const auto* below = at + padded * 4;
            auto* o = reinterpret_cast<std::uint8_t*>(out.scanLine(y));
            const std::size_t bytes = static_cast<std::size_t>(w) * 4;
            for (std::size_t i = 0; i < bytes; ++i) {
                // Steps of 4 bytes move one pixel sideways within the same channel. Because of the
                // repeated pixel in front, offset i + 4 is the output pixel's own column, with i
                // to its left and i + 8 to its right.
                std::array<std::uint8_t, 9> p{above[i],  above[i + 4], above[i + 8], at[i],       at[i + 4],
                                              at[i + 8], below[i],     below[i + 4], below[i + 8]};
                o[i] = median_of_nine(p);
            }
            auto* line = reinterpret_cast<QRgb*>(o);
            for (int x = 0; x < w; ++x) {
                // The loop above also took medians of the unused fourth byte, so it is set to
                // opaque here.
                line[x] |= 0xFF000000u;
            }
        }
    });
    return out;
}

QImage edge_detection(const QImage& image, int amount, QString* reason)
{
    static constexpr std::array<int, 9> sx{-1, 0, 1, -2, 0, 2, -1, 0, 1};
    static constexpr std::array<int, 9> sy{-1, -2, -1, 0, 0, 0, 1, 2, 1};
    return map_neighbourhoods(image, reason, [amount](const std::array<QRgb, 9>& n) {
        std::array<double, 3> v{};
        for (int c = 0; c < 3; ++c) {
            int gx = 0;
            int gy = 0;
            for (std::size_t k = 0; k < 9; ++k) {
                gx += sx[k] * channel(n[k], c);
                gy += sy[k] * channel(n[k], c);
            }
            // The edge strength is held to 255 before blending, so that a partial amount mixes
            // with a value in range. With 10 in the left column and 40 in the right, gx is 4 * 30
            // = 120 and gy is 0, giving 120; an even area gives 0.
            const int edge = std::min(255, std::abs(gx) + std::abs(gy));
            v[static_cast<std::size_t>(c)] = blended(channel(n[4], c), edge, amount);
        }
        return from_doubles(v[0], v[1], v[2]);
    });
}

QImage gamma(const QImage& image, double g, QString* reason)
{
    std::array<int, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // Black and white stay put and the middle moves: with g = 2 the value 64 becomes 128. A g
        // of 0 or less leaves the table unchanged, which also avoids the division by 0.
        table[static_cast<std::size_t>(i)] = g > 0.0 ? to_byte(255.0 * std::pow(i / 255.0, 1.0 / g)) : i;
    }
    return map_channels(image, reason, table);
}

QImage intensify(const QImage& image, int amount, QString* reason)
{
    // Scales each channel's distance from the pixel's luma: -100 gives a grey, 0 no change. With
    // amount 50, (200, 100, 100) has luma 129.9 and becomes (235, 85, 85).
    const double factor = 1.0 + amount / 100.0;
    return map_pixels(image, reason, [factor](QRgb p) {
        const double y = luma(p);
        return from_doubles(y + (qRed(p) - y) * factor, y + (qGreen(p) - y) * factor, y + (qBlue(p) - y) * factor);
    });
}

QImage sharpen(const QImage& image, int amount, QString* reason)
{
    // The centre counts five times and its four direct neighbours are taken away once each: 100
    // among neighbours of 90 gives 500 - 360 = 140.
    return convolve3x3(image, {0, -1, 0, -1, 5, -1, 0, -1, 0}, 1.0, amount, reason);
}

QImage soften(const QImage& image, int amount, QString* reason)
{
    // The centre weighs 4/16, each direct neighbour 2/16 and each corner 1/16, so more of the
    // pixel itself remains than in blur().
    return convolve3x3(image, {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16.0, amount, reason);
}

QImage unsharp_mask(const QImage& image, double threshold, double amount, double radius, QString* reason)
{
    if (image.isNull()) {
        return {};
    }
    const QImage src = as_rgb32(image);
    // The radius serves directly as sigma, without the scaling that blur_gaussian() applies, and a
    // value not above 0 leaves the picture as it is.
    if (!(radius > 0.0)) {
        return src.copy();
    }
    QImage out = blank_like(src, reason);
    if (out.isNull()) {
        return {};
    }
    try {
        const GaussianBlur b(src, radius);
        const std::size_t w = static_cast<std::size_t>(src.width());
        b.for_bands([&](GaussianBlur::Rows& rows, int first, int last) {
            for (int y = first; y < last; ++y) {
                const double* blurred = rows.row(y);
                const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
                auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
                for (std::size_t x = 0; x < w; ++x) {
                    std::array<double, 3> v{};
                    for (int c = 0; c < 3; ++c) {
                        const double orig = channel(in[x], c);
                        const double diff = orig - blurred[static_cast<std::size_t>(c) * w + x];
                        // The threshold is in channel steps and the amount is a plain factor, not
                        // a percentage. For 120 over a blurred 100, a threshold of 10 and an
                        // amount of 0.5 give 120 + 0.5 * 20 = 130; a difference below the
                        // threshold keeps the pixel's value.
                        v[static_cast<std::size_t>(c)] = std::abs(diff) >= threshold ? orig + amount * diff : orig;
                    }
                    o[x] = from_doubles(v[0], v[1], v[2]);
                }
            }
        });
    } catch (const std::bad_alloc&) {
        return no_memory_for_blur(src, reason);
    }
    return out;
}

QImage auto_brightness(const QImage& image, int low, int high, bool even, QString* reason)
{
    if (image.isNull()) {
        return {};
    }
    const QImage src = as_rgb32(image);
    low = std::clamp(low, 0, 255);
    high = std::clamp(high, 0, 255);
    // Swapped limits are put in order, so the result is never turned into a negative.
    if (low > high) {
        std::swap(low, high);
    }
    std::array<long long, 256> histogram{};
    const int w = src.width();
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            ++histogram[static_cast<std::size_t>(to_byte(luma(in[x])))];
        }
    }
    int lo = 0;
    // Both searches stop inside the table, because a picture that is not null has at least one
    // pixel to count.
    while (histogram[static_cast<std::size_t>(lo)] == 0) {
        ++lo;
    }
    int hi = 255;
    while (histogram[static_cast<std::size_t>(hi)] == 0) {
        --hi;
    }
    // With one single luma there is no range to spread, and both formulas below would divide by 0.
    if (lo == hi) {
        return src.copy();
    }
    std::array<int, 256> table{};
    if (even) {
        // The share of pixels at or below each luma, from the darkest luma's
        // share (mapped to low) to all of them (mapped to high).
        std::array<long long, 256> cumulative{};
        long long run = 0;
        for (std::size_t i = 0; i < 256; ++i) {
            run += histogram[i];
            cumulative[i] = run;
        }
        const double first = static_cast<double>(cumulative[static_cast<std::size_t>(lo)]);
        const double span = static_cast<double>(run) - first;
        for (std::size_t i = 0; i < 256; ++i) {
            // Entries darker than the darkest luma would get a negative share, so they are held to
            // low. With 100 pixels, 20 of them at the darkest luma and 60 at or below i, the share
            // is 40 / 80 = 0.5.
            const double share = std::max(0.0, (static_cast<double>(cumulative[i]) - first) / span);
            table[i] = to_byte(low + share * (high - low));
        }
    } else {
        for (int i = 0; i < 256; ++i) {
            // For lumas from 50 to 150 spread over 0 to 255, the value 100 becomes 127.5 and
            // rounds to 128. Entries outside lo..hi run past the limits and are held only by
            // to_byte().
            table[static_cast<std::size_t>(i)] = to_byte(low + (i - lo) * static_cast<double>(high - low) / (hi - lo));
        }
    }
    // The table was measured on luma but is applied to each channel alone, so channels beyond the
    // darkest or brightest luma do look up the entries outside that range.
    return map_channels(src, reason, table);
}

QImage emboss(const QImage& image, double angle, double elevation, double offset, bool texture, QString* reason)
{
    const double az = angle * std::numbers::pi / 180.0;
    const double el = elevation * std::numbers::pi / 180.0;
    // The light's direction in picture axes (y grows downwards).
    const double lx = std::cos(el) * std::cos(az);
    // Angle 0 puts the light at the right and 90 at the top; the minus sign turns the usual upward
    // angle into the picture's downward y.
    const double ly = -std::cos(el) * std::sin(az);
    const double lz = std::sin(el);
    return map_neighbourhoods(image, reason, [=](const std::array<QRgb, 9>& n) {
        // Central slopes of the luma (0..1) across and down, scaled.
        const double dx = offset * (luma(n[5]) - luma(n[3])) / (2.0 * 255.0);
        const double dy = offset * (luma(n[7]) - luma(n[1])) / (2.0 * 255.0);
        // The surface normal (-dx, -dy, 1), unit length.
        const double len = std::sqrt(dx * dx + dy * dy + 1.0);
        // The cosine between surface and light, with slopes facing away held to black. An even
        // area has no slope and gets the sine of the elevation, so a light straight above (90)
        // makes it white.
        const double shade = std::max(0.0, (-dx * lx - dy * ly + lz) / len);
        if (texture) {
            const QRgb c = n[4];
            return from_doubles(qRed(c) * shade, qGreen(c) * shade, qBlue(c) * shade);
        }
        const double grey = 255.0 * shade;
        return from_doubles(grey, grey, grey);
    });
}

QImage red_eye(const QImage& image, int level, int range, QString* reason)
{
    const double min_saturation = std::clamp(level, 0, 100) / 100.0;
    // A range of 100 accepts hues up to 30 degrees from red, and 50 accepts 15.
    const double max_hue_distance = std::clamp(range, 0, 100) / 100.0 * 30.0;
    return map_pixels(image, reason, [=](QRgb p) {
        const int r = qRed(p);
        const int g = qGreen(p);
        const int b = qBlue(p);
        // Red must be strictly the strongest channel, so greys leave here at once.
        if (r <= g || r <= b) {
            return p;
        }
        const HslReal v = hsl_of({r, g, b});
        // Red lies at both ends of the circle, so the shorter way round counts: hue 352.5 is 7.5
        // degrees away.
        const double distance = std::min(v.h, 360.0 - v.h);
        if (v.s < min_saturation || distance > max_hue_distance) {
            return p;
        }
        // Only red changes, to the mean of the other two. With level and range 50, (200, 40, 60)
        // has a saturation of about 0.67 and a hue distance of 7.5, so it becomes (50, 40, 60).
        return qRgb(to_byte((g + b) / 2.0), g, b);
    });
}

QImage brightness_contrast(const QImage& image, int brightness, int contrast, QString* reason)
{
    brightness = std::clamp(brightness, -100, 100);
    contrast = std::clamp(contrast, -100, 100);
    // 2.55 x brightness, as 255 x b / 100 so that -50 gives exactly -127.5.
    const double shift = 255.0 * brightness / 100.0;
    std::array<int, 256> table{};
    for (int i = 0; i < 256; ++i) {
        double v = 0.0;
        // Full contrast has its own case because the factor below would divide by 0; it splits the
        // values at 128 instead.
        if (contrast >= 100) {
            v = (i >= 128 ? 255.0 : 0.0) + shift;
        } else {
            const double f = contrast <= 0 ? (100.0 + contrast) / 100.0 : 100.0 / (100.0 - contrast);
            // Contrast turns around 128 and the brightness is added afterwards, so contrast does
            // not scale it. Contrast 50 gives the factor 2: 150 becomes 22 * 2 + 128 = 172, and
            // brightness 20 then adds 51 to make 223.
            v = (i - 128) * f + 128.0 + shift;
        }
        table[static_cast<std::size_t>(i)] = to_byte(v);
    }
    return map_channels(image, reason, table);
}

QImage colorize(const QImage& image, ColorValue color, bool hue, bool saturation, bool luminance, QString* reason)
{
    // The opacity takes effect here, once, before any pixel is read: a clear colour turns into
    // white, whose tint has hue 0, saturation 0 and luminance 255.
    const QRgb fill = fill_rgb(color);
    const Hsl tint = rgb_to_hsl({qRed(fill), qGreen(fill), qBlue(fill)});
    return map_pixels(image, reason, [=](QRgb p) {
        Hsl v = rgb_to_hsl({qRed(p), qGreen(p), qBlue(p)});
        if (hue) {
            v.hue = tint.hue;
        }
        if (saturation) {
            v.saturation = tint.saturation;
        }
        if (luminance) {
            v.luminance = tint.luminance;
        }
        // Parts not replaced come from the pixel itself; with all three flags set, every pixel
        // ends in the same colour.
        const Rgb out = hsl_to_rgb(v);
        return qRgb(out.red, out.green, out.blue);
    });
}

}  // namespace imaging
