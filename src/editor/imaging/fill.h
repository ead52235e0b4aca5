#pragma once
// The fill the imaging operations take for new or uncovered pixels: a colour
// value (0x00BBGGRR) with an opacity from 0 (clear) to 255 (opaque). The
// pictures have no transparency, so the fill is the colour laid over white
// at opacity / 255, rounded half to even; an opacity outside 0..255 is held
// to it.

#include <QRgb>

#include <cstdint>

namespace imaging {

struct ColorValue {
    std::int32_t color = 0;
    int opacity = 255;
};

QRgb fill_rgb(ColorValue value);

}  // namespace imaging
