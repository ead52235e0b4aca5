/*
 * Tints a round patch of pixels ring by ring, working outwards from the centre. Both public stamps
 * run through lay_stamp and differ only in the functions they pass for a ring's weights and for
 * the blend. The weights depend on the ring and the pressure or strength, and they set how much of
 * the old colour survives.
 */
#include "editor/tools/airbrush.h"

#include "app/value_convert.h"
#include "editor/color_maths.h"

#include <algorithm>
#include <vector>

namespace airbrush {

namespace {

using convert::rounded;

int blend_channel(int target, int old, int w1, int w2)
{
    if (target == old)
        return target;
    // The old channel keeps w2 / w1 of its distance from the target. With target 255, old 0, w1 30
    // and w2 26 this is 255 - 221 = 34; equal weights leave the old value.
    const double v = target - static_cast<double>(w2) * (target - old) / w1;
    return rounded(std::clamp(v, 0.0, 255.0));
}

std::int32_t blend(std::int32_t old_color, int w1, int w2, std::int32_t target)
{
    if (w1 <= 0)
        return old_color;
    const auto t = color_value::split(target);
    const auto o = color_value::split(old_color);
    return color_value::build(blend_channel(t.red, o.red, w1, w2), blend_channel(t.green, o.green, w1, w2),
                              blend_channel(t.blue, o.blue, w1, w2));
}

template <typename WeightsOf, typename Blend>
void lay_stamp(QImage& surface, double x, double y, const Stamp& stamp, WeightsOf weights_of, Blend blend_of)
{
    if (surface.isNull() || stamp.rings <= 0)
        return;
    if (surface.format() != QImage::Format_RGB32 && surface.format() != QImage::Format_ARGB32 &&
        surface.format() != QImage::Format_ARGB32_Premultiplied)
        surface = surface.convertToFormat(QImage::Format_RGB32);

    const int s = stamp.size;
    const int side = 2 * s + 1;
    // One flag for each offset from the centre, -s to s both ways; size 10 needs 21 x 21. Rings
    // are full discs that overlap, so without the flags the inner pixels would be blended again by
    // every larger ring.
    std::vector<bool> painted(static_cast<std::size_t>(side) * side, false);
    for (int ring = 1; ring <= stamp.rings; ++ring) {
        const int r = ring_radius(stamp, ring);
        const Weights w = weights_of(ring);
        for (int dx = -r; dx <= r; ++dx) {
            for (int dy = -r; dy <= r; ++dy) {
                const auto flag = static_cast<std::size_t>(dy + s) * side + (dx + s);
                if (painted[flag] || dx * dx + dy * dy > r * r)
                    continue;
                painted[flag] = true;
                const int px = rounded(x + dx);
                const int py = rounded(y + dy);
                // The centre may lie near or beyond an edge, so the part of the stamp outside is
                // skipped before scanLine is used.
                if (!surface.valid(px, py))
                    continue;
                auto* line = reinterpret_cast<QRgb*>(surface.scanLine(py));
                const std::int32_t old_color = color_value::from_rgb(line[px]);
                line[px] = color_value::to_rgb(blend_of(old_color, w.w1, w.w2));
            }
        }
    }
}

}  // namespace

Stamp stamp_for(double size_setting)
{
    // Size 1 gives 0.5, which rounds to no rings, and lay_stamp then paints nothing.
    const int s = rounded(size_setting);
    return {s, rounded(s / 2.0)};
}

int ring_radius(const Stamp& stamp, int ring)
{
    return rounded(static_cast<double>(stamp.size) / stamp.rings * ring);
}

// At pressure 50 with 5 rings w1 is 30 and w2 runs from 26 on ring 1 to 30 on ring 5, so the tint
// fades to nothing at the rim.
Weights airbrush_weights(double pressure, int rings, int ring)
{
    return {rounded((11 - pressure / 10) * rings), rounded(ring + (10 - pressure / 10) * rings)};
}

// Far weaker than the airbrush at the same setting: strength 50 with 5 rings gives 255 and 251 on
// ring 1, a share of 4 / 255.
Weights soft_brush_weights(double strength, int rings, int ring)
{
    return {rounded((101 - strength) * rings), rounded(ring + (100 - strength) * rings)};
}

std::int32_t airbrush_blend(std::int32_t old_color, int w1, int w2, std::int32_t fore)
{
    return blend(old_color, w1, w2, fore);
}

std::int32_t soft_brush_blend(std::int32_t old_color, int w1, int w2)
{
    return blend(old_color, w1, w2, color_value::white);
}

void airbrush_stamp(QImage& surface, double x, double y, const Stamp& stamp, double pressure, std::int32_t fore)
{
    lay_stamp(
        surface, x, y, stamp, [&](int ring) { return airbrush_weights(pressure, stamp.rings, ring); },
        [&](std::int32_t old_color, int w1, int w2) { return airbrush_blend(old_color, w1, w2, fore); });
}

void soft_brush_stamp(QImage& surface, double x, double y, const Stamp& stamp, double strength)
{
    lay_stamp(
        surface, x, y, stamp, [&](int ring) { return soft_brush_weights(strength, stamp.rings, ring); },
        [](std::int32_t old_color, int w1, int w2) { return soft_brush_blend(old_color, w1, w2); });
}

}  // namespace airbrush
