#pragma once
// The imaging component's pixel filters and its hue, saturation and
// luminance bytes, without widgets. Every filter takes a picture of any
// format, works on its red, green and blue in QImage::Format_RGB32 and
// returns a new picture of the same size in that format: a null picture
// for a null one, or when the result (or a blur's working copy) cannot be
// allocated, with the reason in reason when given. The filters work per
// channel; a sample beyond the picture's edge takes the nearest edge pixel;
// every result is rounded half to even and held to 0..255. "Blended by a"
// means o + (k - o) x a / 100, o the original value and k the filter's own
// result. Rows are shared out between threads; the result does not depend
// on how.

#include "editor/imaging/fill.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace imaging {

// Hue, saturation and luminance as bytes: the hue's 0 to 360 degrees
// scaled to 0..255 (a hue that rounds to 255, a full turn, is 0 again),
// saturation and luminance of the usual double-cone model scaled to 0..255.
struct Hsl {
    int hue = 0;
    int saturation = 0;
    int luminance = 0;

    bool operator==(const Hsl&) const = default;
};

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const Rgb&) const = default;
};

// Red, green and blue bytes (each held to 0..255) to hue, saturation and
// luminance bytes, and back. The two are each other's inverse up to
// rounding: a round trip lands within 4 of where it started, within 3 for
// the primaries, the secondaries and the greys.
Hsl rgb_to_hsl(Rgb rgb);
Rgb hsl_to_rgb(Hsl hsl);

// The 3 x 3 mean blended by amount.
QImage blur(const QImage& image, int amount, QString* reason = nullptr);

// A Gaussian of sigma amount / 50 over a radius of ceil(3 sigma) pixels,
// its weights taken at the whole offsets and normalised, run across the
// rows and then down the columns (the first pass kept unrounded). Amount
// 0 or less leaves the picture as it is.
QImage blur_gaussian(const QImage& image, double amount, QString* reason = nullptr);

// The median of each channel over the 3 x 3 neighbourhood.
QImage despeckle(const QImage& image, QString* reason = nullptr);

// min(255, |Sobel x| + |Sobel y|) blended by amount.
QImage edge_detection(const QImage& image, int amount, QString* reason = nullptr);

// 255 x (in / 255) ^ (1 / g); g of 0 or less leaves the picture as it is.
QImage gamma(const QImage& image, double g, QString* reason = nullptr);

// Each channel c pushed away from the pixel's luma Y = 0.299 R + 0.587 G +
// 0.114 B: Y + (c - Y)(1 + amount / 100). -100 gives the grey of Y.
QImage intensify(const QImage& image, int amount, QString* reason = nullptr);

// The kernel 0,-1,0 / -1,5,-1 / 0,-1,0 blended by amount.
QImage sharpen(const QImage& image, int amount, QString* reason = nullptr);

// The kernel 1,2,1 / 2,4,2 / 1,2,1 divided by 16, blended by amount.
QImage soften(const QImage& image, int amount, QString* reason = nullptr);

// o + amount x (o - b) wherever |o - b| >= threshold, else o; b is the
// Gaussian blur of blur_gaussian with sigma radius (unrounded). A radius
// of 0 or less leaves the picture as it is.
QImage unsharp_mask(const QImage& image, double threshold, double amount, double radius, QString* reason = nullptr);

// The picture's luma range (luma rounded to a byte) mapped linearly onto
// low..high, the same map applied to each channel; with even, the map is
// the luma histogram equalised into low..high instead. Low and high are
// held to 0..255 and put in order. A picture of one luma is unchanged.
QImage auto_brightness(const QImage& image, int low, int high, bool even, QString* reason = nullptr);

// Light from angle degrees (counter-clockwise from the right) at elevation
// degrees above the picture, falling on a bump map of the picture's luma
// whose slopes are scaled by offset: each pixel the shade 255 x
// max(0, cos of the angle between the light and the surface's normal), as
// grey, or with texture the picture's channels times shade / 255.
QImage emboss(const QImage& image, double angle, double elevation, double offset, bool texture,
              QString* reason = nullptr);

// Red-eye reduction over the whole picture: a pixel with R > G, R > B, a
// saturation of at least level percent and a hue within range percent of
// 30 degrees of red takes R = (G + B) / 2. Level and range are held to
// 0..100.
QImage red_eye(const QImage& image, int level, int range, QString* reason = nullptr);

// (in - 128) f + 128 + 2.55 brightness, with f = (100 + contrast) / 100 for
// contrast <= 0 and 100 / (100 - contrast) above; contrast 100 (or more)
// is a threshold: in >= 128 gives 255 before the brightness, else 0. Both
// are held to -100..100.
QImage brightness_contrast(const QImage& image, int brightness, int contrast, QString* reason = nullptr);

// Each pixel's hue, saturation and luminance bytes, where flagged, replaced
// by those of the colour value's fill (the colour over white at its
// opacity: the colour itself when opaque).
QImage colorize(const QImage& image, ColorValue color, bool hue, bool saturation, bool luminance,
                QString* reason = nullptr);

}  // namespace imaging
