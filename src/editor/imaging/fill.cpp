/*
 * Moves each channel from white towards the colour by the opacity, so black at opacity 51 gives
 * 204 and at 0 plain white.
 */
#include "editor/imaging/fill.h"

#include "app/value_convert.h"
#include "editor/color_maths.h"

#include <algorithm>

namespace imaging {

QRgb fill_rgb(ColorValue value)
{
    const auto c = color_value::clamped(value.color);
    const double a = std::clamp(value.opacity, 0, 255) / 255.0;
    auto over_white = [a](int k) { return static_cast<int>(convert::round_half_even(255.0 + (k - 255.0) * a)); };
    return qRgb(over_white(c.red), over_white(c.green), over_white(c.blue));
}

}  // namespace imaging
