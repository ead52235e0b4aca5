/*
 * Converts between packed colour values and Qt colours, and works out the positions, ramps and
 * images that the colour controls show. The functions keep no state. Conversions out of a packed
 * value go through split and clamped, and those back into one go through build, so the component
 * order is settled in those few places. Drags and drawn components pass through round_even, which
 * fixes how halves fall.
 */
#include "editor/color_maths.h"

#include <algorithm>
#include <cmath>

int round_even(double v)
{
    // The default rounding mode sends a tie to the even neighbour.
    return static_cast<int>(std::nearbyint(v));
}

namespace color_value {

// Takes off blue first, then green, and what is left is red. 8405024 gives blue 128, leaves 16416,
// and so gives green 64 and red 32. Blue has no upper limit here and -1 gives red -1, so callers
// that need 0 to 255 use clamped.
Components split(std::int32_t value)
{
    Components c;
    c.blue = value / 65536;
    c.green = (value - 65536 * c.blue) / 256;
    c.red = value - 65536 * c.blue - 256 * c.green;
    return c;
}

Components clamped(std::int32_t value)
{
    Components c = split(value);
    c.red = std::clamp(c.red, 0, 255);
    c.green = std::clamp(c.green, 0, 255);
    c.blue = std::clamp(c.blue, 0, 255);
    return c;
}

std::int32_t build(int red, int green, int blue)
{
    // Capping each component before it is scaled keeps an excess from carrying into the next one:
    // red 300 counts as 255 instead of adding 1 to green.
    return std::min(red, 255) + 256 * std::min(green, 255) + 65536 * std::min(blue, 255);
}

QRgb to_rgb(std::int32_t value)
{
    const Components c = clamped(value);
    return qRgb(c.red, c.green, c.blue);
}

QColor to_color(std::int32_t value)
{
    return QColor::fromRgb(to_rgb(value));
}

std::int32_t from_rgb(QRgb rgb)
{
    return build(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

std::int32_t from_color(const QColor& color)
{
    return from_rgb(color.rgb());
}

}  // namespace color_value

namespace {

// A component of a drawn colour: rounded and held to 0 to 255.
int component(double v)
{
    return std::clamp(round_even(v), 0, 255);
}

QRgb drawn(double red, double green, double blue)
{
    return qRgb(component(red), component(green), component(blue));
}

}  // namespace

namespace color_bars {

double thumb_left(int value, double bar_left, double bar_width, double thumb_width)
{
    // Value 255 on a bar at 12, 101 wide, with a thumb of 9 gives 101 + 12 - 4.5 = 108.5, which
    // puts the thumb's middle on the bar's right edge.
    const float left = static_cast<float>(value) / 255.0F * static_cast<float>(bar_width) +
                       static_cast<float>(bar_left) - static_cast<float>(thumb_width) / 2.0F;
    return static_cast<double>(left);
}

int value_at(double thumb_left, double bar_left, double bar_width, double thumb_width)
{
    // With a bar at 12 and a thumb of 9, the half 4.5 rounds to 4, so a left of 8 or less reads as
    // 0.
    if (thumb_left - (bar_left - round_even(thumb_width / 2)) <= 0)
        return 0;
    const double d = thumb_left - (bar_left - thumb_width / 2);
    // On a bar 101 wide a left of 58 gives d = 50.5 and so 128; the full travel of 101 would give
    // 256, hence the cap.
    return std::min(round_even(d / bar_width * 256), 255);
}

int dragged_left(double thumb_left, double x, int down_x, double bar_left, double bar_width, double thumb_width)
{
    int c = round_even(thumb_left + x - down_x);
    // For the same bar the limits 7.5 and 108.5 round to 8 and 108, which value_at reads as 0 and
    // 255, so a drag can reach both ends of the scale.
    const double lo = bar_left - thumb_width / 2;
    if (lo > c)
        c = round_even(lo);
    const double hi = bar_left + bar_width - thumb_width / 2;
    if (hi < c)
        c = round_even(hi);
    return c;
}

}  // namespace color_bars

QList<QRgb> color_ramp_columns(std::int32_t a, std::int32_t b, double inner_width)
{
    const int w = round_even(inner_width);
    const color_value::Components ca = color_value::split(a);
    const color_value::Components cb = color_value::split(b);
    // The step is positive when the component falls, since the loop subtracts it. Equal ends skip
    // the division, which keeps out 0 / 0 when w is 0.
    auto step = [w](double from, double to) { return from != to ? (from - to) / w : 0.0; };
    const double step_r = step(ca.red, cb.red);
    const double step_g = step(ca.green, cb.green);
    const double step_b = step(ca.blue, cb.blue);
    double r = ca.red;
    double g = ca.green;
    double bl = ca.blue;
    QList<QRgb> columns;
    columns.reserve(std::max(w + 1, 0));
    // Stepping comes before drawing: black to white over 97 has a step of about -2.63, so column 0
    // already shows 3. A negative w gives no columns.
    for (int x = 0; x <= w; ++x) {
        r = std::clamp(r - step_r, 0.0, 255.0);
        g = std::clamp(g - step_g, 0.0, 255.0);
        bl = std::clamp(bl - step_b, 0.0, 255.0);
        columns << drawn(r, g, bl);
    }
    return columns;
}

namespace swatch_grid {

Layout lay_out(int count, int swatch_width, int swatch_height, int grid_width)
{
    Layout out;
    int x = 0;
    int y = 0;
    for (int i = 0; i < count; ++i) {
        out.places << QPoint(x, y);
        x = x + swatch_width - 1;
        // x is now the next swatch's left. With swatches 13 wide in a grid of 121 the lefts run 0,
        // 12 and on to 108; one at 120 would not fit, so the row wraps after ten.
        if (x + swatch_width - 1 >= grid_width) {
            x = 0;
            y = y + swatch_height - 1;
        }
        // Set after the wrap test, so a row that is exactly filled already counts the next one:
        // ten such swatches, 13 high, give 39 + 12 = 51, nine give 39. Without swatches the height
        // stays 0.
        out.height = 3 * swatch_height + y;
    }
    return out;
}

Scroll scroll_range(int grid_height, int box_inner_height, int swatch_height)
{
    if (grid_height <= box_inner_height)
        return {};
    Scroll s;
    s.enabled = true;
    s.maximum = grid_height - box_inner_height;
    s.small_step = round_even(static_cast<double>(grid_height) / (swatch_height - 1));
    s.large_step = grid_height;
    return s;
}

}  // namespace swatch_grid

namespace color_picker {

QImage hue_bar(int width, int height)
{
    QImage bar(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    bar.fill(Qt::white);
    // Each segment fades one component by k a row over s rows; a height of 180 gives 30 rows of
    // 8.5.
    const double s = height / 6.0;
    const int n = round_even(s);
    const double k = 255 / s;
    // A box from row y1 to row y2 (rounded, both drawn), 18 pixels wide.
    auto box = [&bar](double y1, double y2, QRgb colour) {
        const int top = std::max(round_even(y1), 0);
        const int bottom = std::min(round_even(y2), bar.height() - 1);
        const int right = std::min(17, bar.width() - 1);
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x <= right; ++x)
                bar.setPixel(x, y, colour);
    };
    for (int i = 0; i <= n; ++i)
        box(i, i, drawn(255, 0, k * i));
    // From here the boxes are three rows high and overlap, so rounding leaves no gap: at height
    // 183, s is 30.5 and the starts 30.5 and 31.5 round to 30 and 32, with row 31 covered by the
    // first box. Later boxes paint over earlier ones, so the order matters.
    for (int i = 0; i <= n; ++i)
        box(s + i, s + i + 2, drawn(255 - k * i, 0, 255));
    for (int i = 0; i <= n; ++i)
        box(2 * s + i, 2 * s + i + 2, drawn(0, k * i, 255));
    for (int i = 0; i <= n; ++i)
        box(3 * s + i, 3 * s + i + 2, drawn(0, 255, 255 - k * i));
    for (int i = 0; i <= n; ++i)
        box(4 * s + i, 4 * s + i + 2, drawn(k * i, 255, 0));
    for (int i = 0; i <= n; ++i)
        box(5 * s + i, 5 * s + i + 2, drawn(255, 255 - k * i, 0));
    return bar;
}

QImage shade_square(QRgb hue, int width, int height)
{
    QImage square(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    square.fill(Qt::white);
    const double last_column = width - 1;
    const double last_row = height - 1;
    double top_r = 255;
    double top_g = 255;
    double top_b = 255;
    const double d_r = (255 - qRed(hue)) / last_column;
    const double d_g = (255 - qGreen(hue)) / last_column;
    const double d_b = (255 - qBlue(hue)) / last_column;
    for (int x = 0; x <= round_even(last_column); ++x) {
        double r = top_r;
        double g = top_g;
        double b = top_b;
        // Each column falls from its own top colour to black in last_row steps. For a pure red hue
        // at 256 by 256, column 100 starts at 255, 155, 155 and its row 51 shows 204, 124, 124.
        const double step_r = r / last_row;
        const double step_g = g / last_row;
        const double step_b = b / last_row;
        for (int y = 0; y <= round_even(last_row); ++y) {
            if (square.valid(x, y))
                square.setPixel(x, y, drawn(r, g, b));
            r -= step_r;
            g -= step_g;
            b -= step_b;
        }
        top_r -= d_r;
        top_g -= d_g;
        top_b -= d_b;
    }
    return square;
}

}  // namespace color_picker

namespace value_selector {

double value_at(double block_left, double track_left, double track_width, double block_width,
                const tool_setting& setting)
{
    // The divisor is the block's travel, so the track must be wider than the block.
    const double fraction = (block_left - track_left) / (track_width - block_width);
    // The range is narrowed to 16 bits, so max - min must not exceed 32767. With min 1, max 101
    // and the block halfway, the result is 51.
    const auto range = static_cast<std::int16_t>(setting.max - setting.min);
    return fraction * range + setting.min;
}

int dragged_left(double block_left, double x, int down_x, double track_left, double track_width, double block_width)
{
    int c = round_even(block_left + x - down_x);
    if (c < track_left)
        c = round_even(track_left);
    // Tested last, so the right limit wins over the left one if the track is narrower than the
    // block.
    const double right = track_left + track_width - block_width;
    if (right < c)
        c = round_even(right);
    return c;
}

}  // namespace value_selector
