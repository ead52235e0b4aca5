#pragma once
// The editor's own pixel drawing, without widgets or QPainter: block copies,
// the view's nearest-neighbour stretch, lines and dots of a pen width,
// rectangles and inscribed ellipses with a border centred on their outline,
// and the flood fill.
//
// Pictures: every function draws into QImage::Format_RGB32 or
// Format_ARGB32 and reads either of them; a picture in any other format is
// converted to Format_RGB32 first by as_drawable (the callers do it once,
// where a picture enters the editor). A picture without 32-bit pixels is
// left as it is and reads as having none. Colours are QRgb values, written
// as they are; a colour value 0x00BBGGRR goes through color_value::to_rgb.
// Whatever lies outside a picture is clipped: nothing is written there and
// nothing read there counts.
//
// Coordinates are picture pixels with the centre of pixel (x, y) at the point
// (x, y): a point rounded to whole numbers names the pixel it lies on.
//
// Pen widths. A width of 1 or less draws one-pixel lines (Bresenham, both
// ends set). A wider pen of width w covers every pixel whose centre lies
// within w / 2 of the line (so the ends are round). An even width has no
// middle pixel: its stroke is laid half a pixel up and to the left of the
// line, so that it covers exactly w pixels across (a width-2 horizontal line
// through y = 5 covers rows 4 and 5; width 3 rows 4 to 6).

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <optional>

namespace raster {

// The picture in a format the drawing functions accept: RGB32 and ARGB32
// are kept, anything else is converted to RGB32 in place. False for a null
// picture.
bool as_drawable(QImage& picture);

// The pixel at (x, y), or nothing outside the picture.
std::optional<QRgb> pixel_at(const QImage& picture, int x, int y);

// Sets the pixel at (x, y); false (and nothing written) outside the picture.
bool set_pixel(QImage& picture, int x, int y, QRgb colour);

// Copies the source rectangle of `from` to `to` with its top-left at `at`,
// both pictures clipped: only pixels that exist in both are copied. `to` and
// `from` must be different pictures.
void copy_block(QImage& to, QPoint at, const QImage& from, const QRect& source);

// Nearest-neighbour stretch of the source rectangle of `from` onto the
// target rectangle of `to`: target pixel (tx, ty) takes source pixel
// (sx + (tx - target.x) * source.width / target.width, likewise y), the
// division rounding down, so an enlargement repeats pixels and a reduction
// drops them. Target pixels outside `to`, or whose source pixel lies outside
// `from`, are left as they are. Empty rectangles draw nothing.
void stretch(QImage& to, const QRect& target, const QImage& from, const QRect& source);

// How the view is redrawn from the picture at a zoom: a zoom of exactly
// 100.0 (compared bit for bit) copies the picture from its top-left as a
// block; any other zoom stretches only the visible part, the target being
// the viewport at the scroll positions (h, v) on the view and the source
// those numbers scaled by 100 / zoom, each rounded (halves to even).
struct ViewCopy {
    bool block = false;  // true: copy_block from (0, 0); false: stretch source onto target
    QRect target;
    QRect source;

    bool operator==(const ViewCopy&) const = default;
};
ViewCopy view_copy(double zoom, int h, int v, QSize viewport, QSize view_inner);

// A pen width from a tool's size setting: rounded, halves to the even
// neighbour (2.5 gives 2, 3.5 gives 4), and at least 1.
int pen_width(double setting);

// A line of the given width from (x1, y1) to (x2, y2). A one-pixel line runs
// between the two points rounded (halves to even) and sets both ends; a
// wider one is measured from the exact points.
void draw_line(QImage& picture, double x1, double y1, double x2, double y2, int width, QRgb colour);

// A dot: the filled disc of diameter `width` centred on (x, y), the pixels
// whose centres lie within width / 2 of it (a width of 1 or less sets the
// one pixel (x, y) is on).
void draw_dot(QImage& picture, double x, double y, int width, QRgb colour);

// The box between two corner pixels, whichever way the drag went: left and
// top the smaller coordinates, right and bottom (inclusive) the larger.
QRect box_between(QPoint a, QPoint b);

// Shapes. A box's outline runs through the centres of its corner pixels
// (both given as inclusive corners of `box`); the ellipse is the one
// inscribed in that outline. The border of width w is centred on the
// outline, so half of a wide border lies outside the box (a rectangle's
// border has square corners); the fill covers
// everything inside the outline, and the border is laid over it.
enum class ShapeStyle { border = 0, border_and_fill = 1, fill = 2 };

void rectangle_border(QImage& picture, const QRect& box, int width, QRgb colour);
void rectangle_fill(QImage& picture, const QRect& box, QRgb colour);
void ellipse_border(QImage& picture, const QRect& box, int width, QRgb colour);
void ellipse_fill(QImage& picture, const QRect& box, QRgb colour);

// A shape in one of the three styles: border only (width w, foreground);
// border and fill (inside in the background colour, border width w in the
// foreground); fill only (inside and a one-pixel border, both foreground,
// whatever w is).
void draw_rectangle(QImage& picture, const QRect& box, ShapeStyle style, int width, QRgb foreground,
                    QRgb background);
void draw_ellipse(QImage& picture, const QRect& box, ShapeStyle style, int width, QRgb foreground,
                  QRgb background);

// Fills the area of pixels of exactly the colour at (x, y) that is joined
// to it through their four side neighbours (diagonal neighbours do not
// join) with `colour`. Works with its own span stack, so any shape of area
// fills without deep calls. Returns whether any pixel changed: false
// outside the picture and when (x, y) already has `colour`.
bool flood_fill(QImage& picture, int x, int y, QRgb colour);

}  // namespace raster
