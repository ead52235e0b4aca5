#pragma once
// Twips, the programs' unit of length: 1440 to the inch on paper (1/20 of a
// point), and 15 to the pixel on screen whatever the screen's resolution.

namespace twips {

inline constexpr int per_inch = 1440;
inline constexpr int per_point = 20;
inline constexpr int per_screen_pixel = 15;

// Screen pixels for a length in twips, and back (no rounding).
constexpr double to_pixels(double t) { return t / per_screen_pixel; }
constexpr double from_pixels(double px) { return px * per_screen_pixel; }

// Twips for a length in inches.
constexpr double from_inches(double inches) { return inches * per_inch; }

}  // namespace twips
