#pragma once
// The plain colours the editor's tests paint and look for, as Qt pixels
// and as the editor's colour values, and how far apart two pixels are.

#include <QRgb>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

inline constexpr QRgb k_white = qRgb(255, 255, 255);
inline constexpr QRgb k_black = qRgb(0, 0, 0);
inline constexpr QRgb k_red = qRgb(255, 0, 0);
inline constexpr QRgb k_green = qRgb(0, 255, 0);
inline constexpr QRgb k_blue = qRgb(0, 0, 255);

// The same colours as the editor's colour values: red + 256 x green +
// 65536 x blue.
inline constexpr std::int32_t k_red_value = 255;
inline constexpr std::int32_t k_green_value = 255 * 256;
inline constexpr std::int32_t k_blue_value = 255 * 65536;

// The largest difference of the three channels of two pixels.
inline int channel_distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}
