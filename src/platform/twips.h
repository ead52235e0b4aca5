#pragma once
// Twips, the programs' unit of length: 1440 to the inch on paper (1/20 of a
// point), and 15 to the pixel on screen whatever the screen's resolution.
// The one home of the conversions between twips and screen pixels: no other
// file carries the 15.

#include <QRect>
#include <QtGlobal>

#include <cmath>
#include <optional>

namespace twips {

inline constexpr int per_inch = 1440;
inline constexpr int per_point = 20;
inline constexpr int per_screen_pixel = 15;

// Screen pixels for a length in twips, and twips for pixels (no rounding).
constexpr double to_pixels(double t)
{
    return t / per_screen_pixel;
}
constexpr double to_twips(double px)
{
    return px * per_screen_pixel;
}

// Whole screen pixels for twips, by std::lround (halves away from zero): the
// main window's panes and splitter bars.
inline int to_px(double t)
{
    return static_cast<int>(std::lround(to_pixels(t)));
}

// A control's place and size designed in twips (left, top, width, height),
// in whole screen pixels by to_px.
inline QRect to_px_rect(double left, double top, double width, double height)
{
    return {to_px(left), to_px(top), to_px(width), to_px(height)};
}

// Whole screen pixels for twips, by qRound: the cover windows, the print,
// preview and nag windows, Multi-Print's window and the main window's stored
// placement. The same as to_px except where the quotient lies a hair below a
// half (7.499999999999999 twips give 1 pixel here, 0 there): kept apart so
// that no result moves.
inline int to_px_qround(double t)
{
    return qRound(to_pixels(t));
}

// Whole screen pixels for a designed size in twips, the remainder dropped
// (integer division): the splash, the language chooser and the main window's
// design size.
constexpr int to_px_truncated(int t)
{
    return t / per_screen_pixel;
}

// Twips for a length in inches.
constexpr double from_inches(double inches)
{
    return inches * per_inch;
}

// A stored window or pane value may lie this many screen extents from 0,
// either way: generous for several monitors side by side, far below where
// the conversion to whole pixels overflows.
inline constexpr double screen_reach_factor = 10;

// value when it is finite and within screen_reach_factor times extent (both
// in twips) of 0; std::nullopt otherwise, as for a stored value that is no
// number. The registry holds whatever a person or a damaged store put
// there, nan and 1e30 included.
inline std::optional<double> within_screen_reach(std::optional<double> value, double extent)
{
    if (!value || !std::isfinite(*value) || !std::isfinite(extent))
        return std::nullopt;
    if (std::abs(*value) > screen_reach_factor * std::abs(extent))
        return std::nullopt;
    return value;
}

}  // namespace twips
