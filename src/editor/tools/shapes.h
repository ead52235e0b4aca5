#pragma once
// The rectangle and ellipse tools' geometry without their window: the
// rubber band a drag shows on the view, the pen and fill a release sets for
// each shape style, and the box the shape is drawn in on the picture (or on
// a floating selection). Whole numbers from real ones round halves to the
// even neighbour. Colours are 0x00BBGGRR values.

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <cstdint>

namespace shapes {

// The styles of the option bar: "Border Only", "Border and Fill", "Fill
// Only".
enum style : int { border_only = 0, border_and_fill = 1, fill_only = 2 };

// The rubber band between the press point and the pointer, in view pixels,
// whichever way the drag went; never clipped.
QRectF rubber_band(QPointF press, QPoint pointer, double zoom);

// The drawing state a release sets: the border's width and colour, and the
// fill (none, or solid in fill_color). Border only keeps the inside; border
// and fill fills with the background colour; fill only draws a solid shape
// in the foreground colour with a 1-pixel border whatever the width.
struct Pen {
    int width = 1;
    std::int32_t color = 0;
    bool filled = false;
    std::int32_t fill_color = 0;

    bool operator==(const Pen&) const = default;
};
Pen pen_for(int shape_style, double border_width, std::int32_t fore, std::int32_t back);

// A shape's box in picture pixels: its corners' coordinates, left <= right
// and top <= bottom; a border is centred on this outline.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Box&) const = default;
};

// The rectangle between the press point (rounded) and the release pixel,
// less offset (a floating selection's top left; (0, 0) on the picture).
Box rectangle_box(QPointF press, QPoint release, QPoint offset);

// The ellipse's box: the rubber band as last shown x 100 / zoom, less
// offset, each side rounded; the ellipse is the one inscribed in it.
Box ellipse_box(const QRectF& band, double zoom, QPoint offset);

// Draws a rectangle (ellipse false) or the ellipse inscribed in the box into
// a surface with the pen a release sets for the style.
void draw_shape(QImage& surface, bool ellipse, const Box& box, const Pen& pen);

}  // namespace shapes
