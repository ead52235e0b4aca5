#pragma once
// The geometry of an image window's view, as pure functions: the mappings
// between view and picture positions at a zoom, the view surface's size, the
// fit zoom of a large picture, the scroll ranges and centring, the part of
// the picture under the viewport, and the magnifier's step.
//
// Zoom factors are percentages. A view position is measured from the top
// left of the view surface's inner area; a picture position is a pixel of
// the full-size picture.

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

namespace view {

// The smallest and largest zoom, and the magnifier's step.
inline constexpr double k_min_zoom = 10;
inline constexpr double k_max_zoom = 300;
inline constexpr double k_zoom_step = 10;

// A view position as a picture position: (view - z / 200) * 100 / z, where
// z / 200 is half a picture pixel as it shows on the view.
double to_picture(double view, double zoom);

// The same, rounded to a whole pixel with halves going to the even
// neighbour: at 100 % views 10 and 11 both give pixel 10.
int to_pixel(double view, double zoom);

// A picture position or length on the view: picture * z / 100.
double to_view(double picture, double zoom);

// A rectangle of the picture (a floating selection, a crop) as its outline
// on the view: each of left, top, width and height mapped.
QRectF outline_on_view(const QRect& picture_rect, double zoom);

// The view surface of a picture: W * z / 100 + 2 by H * z / 100 + 2, each
// rounded to a whole pixel.
QSize surface_size(QSize picture, double zoom);

// The fit zoom of a percentage that would just fit: rounded down to a whole
// multiple of 10, never less than 10 (38.4 gives 30).
double fit_zoom_of(float percent);

// Whether a view surface fits inside the viewport in both directions (then
// no fit and no scroll bars).
bool fits_inside(QSize surface, QSize viewport);

// The fit zoom for a view surface against the viewport: the direction that
// overflows more decides, a tie uses the heights. The surface is measured in
// the size it has at the window's zoom (current_zoom), so the ratio is taken
// back to the picture's own size before it is rounded: a window that shows
// its picture at 20 % when it is set up still fits the picture itself. The
// surface is expected not to fit (fits_inside false).
double fit_zoom(QSize surface, QSize viewport, double current_zoom = 100);

// One direction of the layout: where the view surface's edge lies inside
// the viewport and the scroll bar's range. A surface smaller than the
// viewport is centred and the bar's range is 0 to 0; otherwise the edge is
// minus the position and the range runs to the excess, the large step the
// viewport's length.
struct Axis {
    int offset = 0;
    int maximum = 0;
    int large_step = 0;
    bool scrolls = false;
};
Axis lay_out_axis(int surface, int viewport, int position);

// A position for a fraction of the bar's range (rounded, halves to even); a
// fraction above 1 counts as 1, so the position never passes the maximum.
int position_at(int maximum, double fraction);

// The rectangle of the picture under the viewport at the scroll positions,
// when the zoom is not 100: positions and viewport size scaled by 100 / z,
// each rounded.
QRect visible_source(int h_position, int v_position, QSize viewport, double zoom);

// The magnifier's next zoom, up or down by 10, held at 300 going up and at
// 10 going down (the zoom as it is when no step is allowed).
double magnifier_step(double zoom, bool up);
bool magnifier_can_step(double zoom, bool up);

// The zoom as decimal text, whole numbers without a decimal part.
QString zoom_text(double zoom);

// The caption of a set-up window: its tag, " - ", the zoom, "%".
QString caption_of(const QString& tag, double zoom);

}  // namespace view
