#pragma once
// The editor's colour arithmetic, without widgets: colour values laid out
// 0x00BBGGRR (red + 256 x green + 65536 x blue), the one conversion between
// them and Qt's colours, the red, green and blue bars' thumb rules, the
// ramps the bars and the gradient box show, the swatch grid's layout and
// scroll range, the colour picker's hue bar and shade square, and the value
// selector's value. Whole numbers taken from real numbers round halves to
// the even neighbour.

#include "editor/tool_state.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRgb>

#include <cstdint>

namespace color_value {

// The components of a colour value, by division that truncates toward
// zero: a value with the top bit set splits into negative parts.
struct Components {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const Components&) const = default;
};

Components split(std::int32_t value);

// The components of a value, each held to 0 to 255.
Components clamped(std::int32_t value);

// red + 256 x green + 65536 x blue, a component above 255 counting as 255.
std::int32_t build(int red, int green, int blue);

// The editor's one conversion of a colour value to a Qt colour (opaque,
// components clamped: a negative value shows black), and back.
QRgb to_rgb(std::int32_t value);
QColor to_color(std::int32_t value);
std::int32_t from_rgb(QRgb rgb);
std::int32_t from_color(const QColor& color);

inline constexpr std::int32_t black = 0;
inline constexpr std::int32_t white = 16777215;

}  // namespace color_value

// A whole number from a real one, a tie to the even neighbour.
int round_even(double v);

namespace color_bars {

// The thumb's left for a component (0 to 255) placed from a colour:
// value / 255 x bar width + bar left - thumb width / 2, in single
// precision.
double thumb_left(int value, double bar_left, double bar_width, double thumb_width);

// The component a thumb's left stands for: 0 at or left of the bar's left
// less half the thumb (the half rounded), else d / bar width x 256 rounded,
// d the distance from bar left - thumb width / 2, and at most 255.
int value_at(double thumb_left, double bar_left, double bar_width, double thumb_width);

// Where a thumb held at down_x moves when the pointer is at x inside it:
// its left moved by the pointer's travel, kept from bar left - thumb width
// / 2 to bar left + bar width - thumb width / 2, as a whole pixel.
int dragged_left(double thumb_left, double x, int down_x, double bar_left, double bar_width, double thumb_width);

}  // namespace color_bars

// The columns of a ramp from colour a to colour b over a box of inner width
// w (rounded): w + 1 colours, column x showing a + (x + 1) / w x (b - a),
// each component held to 0 to 255 as it runs, so column 0 is one step from
// a, column w - 1 is b and column w one step past, held. The ramp is drawn
// as one vertical line per column.
QList<QRgb> color_ramp_columns(std::int32_t a, std::int32_t b, double inner_width);

namespace swatch_grid {

// The places of count swatches of the given size in a grid of the given
// width, row by row (neighbours share their one-pixel border), and the
// grid's height: three swatch heights more than the top of the row after
// the last swatch's place.
struct Layout {
    QList<QPoint> places;
    int height = 0;
};
Layout lay_out(int count, int swatch_width, int swatch_height, int grid_width);

// The grid's scroll bar: enabled when the grid is taller than the box that
// shows it, then from 0 to the overhang, the small step a swatch row and
// the large step the grid's height.
struct Scroll {
    bool enabled = false;
    int maximum = 0;
    int small_step = 0;
    int large_step = 0;

    bool operator==(const Scroll&) const = default;
};
Scroll scroll_range(int grid_height, int box_inner_height, int swatch_height);

}  // namespace swatch_grid

namespace color_picker {

// The hue bar of the given inner size: from red at the top through
// magenta, blue, cyan, green and yellow back towards red, drawn in six
// segments of boxes 18 pixels wide (clipped to the width).
QImage hue_bar(int width, int height);

// The shade square for a hue: white to the hue along the top row, every
// column running down to black, every value by repeated subtraction.
QImage shade_square(QRgb hue, int width, int height);

}  // namespace color_picker

namespace value_selector {

// The value a block's left stands for on the track: the fraction of the
// travel (track width less block width) over the setting's range, from its
// minimum; unrounded.
double value_at(double block_left, double track_left, double track_width, double block_width,
                const tool_setting& setting);

// Where a block held at down_x moves when the pointer is at x inside it,
// kept wholly over the track, as a whole pixel.
int dragged_left(double block_left, double x, int down_x, double track_left, double track_width, double block_width);

}  // namespace value_selector
