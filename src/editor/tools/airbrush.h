#pragma once
// The airbrush and the soft brush without their window: the round stamp
// both tools lay at the pointer, ring by ring from the centre, each pixel
// tinted once per stamp towards the airbrush's colour or towards white,
// the strongest in the middle and not at all on the rim. Colours are
// 0x00BBGGRR values; whole numbers from real ones round halves to the even
// neighbour. Nothing is random: the same pixels and settings give the same
// result.

#include <QImage>

#include <cstdint>

namespace airbrush {

// A stamp's radius S (the size setting rounded) and its ring count N (S / 2
// rounded): size 1 gives no ring, 2 one ring, 10 five.
struct Stamp {
    int size = 0;
    int rings = 0;

    bool operator==(const Stamp&) const = default;
};
Stamp stamp_for(double size_setting);

// The radius of ring i (1 to N): S / N x i rounded; the last ring's is S.
int ring_radius(const Stamp& stamp, int ring);

// A ring's two weights; the target's share of a pixel in the ring is
// (w1 - w2) / w1, none on the last ring.
struct Weights {
    int w1 = 0;
    int w2 = 0;

    bool operator==(const Weights&) const = default;
};
// Airbrush at a pressure of 0 to 100: w1 = (11 - P / 10) x N,
// w2 = i + (10 - P / 10) x N, each rounded.
Weights airbrush_weights(double pressure, int rings, int ring);
// Soft brush at a strength of 0 to 100: w1 = (101 - T) x N,
// w2 = i + (100 - T) x N, each rounded.
Weights soft_brush_weights(double strength, int rings, int ring);

// A pixel's new colour: each channel t - w2 x (t - o) / w1, held to 0 to
// 255 and rounded, t the target's channel (the foreground colour for the
// airbrush, white for the soft brush) and o the old one. Unchanged when w1
// is 0 or less.
std::int32_t airbrush_blend(std::int32_t old_color, int w1, int w2, std::int32_t fore);
std::int32_t soft_brush_blend(std::int32_t old_color, int w1, int w2);

// Lays one stamp centred at (x, y) of the surface (picture pixels; for a
// floating selection, the point less the selection's top left): every
// pixel within S of the centre (dx² + dy² ≤ S²) is blended once, with the
// weights of the innermost ring that reaches it. Pixels outside the surface
// are neither read nor changed. A surface in a format without 32-bit
// pixels is converted to 32-bit RGB first.
void airbrush_stamp(QImage& surface, double x, double y, const Stamp& stamp, double pressure, std::int32_t fore);
void soft_brush_stamp(QImage& surface, double x, double y, const Stamp& stamp, double strength);

}  // namespace airbrush
