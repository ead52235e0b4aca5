#pragma once
// The gradient tool's numbers without its window: the angle of a drag and
// its readout, the guide line and the two perpendicular segments a drag
// leaves, the bands a release paints from them, each band's colour, and
// the painting of those bands into a picture. Colours are 0x00BBGGRR
// values; whole numbers from real ones round halves to the even neighbour.

#include <QImage>
#include <QLineF>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <cstdint>

namespace gradient {

// The angle in degrees, 0 to under 360, counter-clockwise from the right,
// of the drag from (x1, y1) to (x2, y2) in screen coordinates (y down):
// right 0, up 90, left 180, down 270; two equal points give 90.
double drag_angle(double x1, double y1, double x2, double y2);

// The option bar's angle text while a drag runs: the angle rounded,
// then " ° " (shown right-aligned). At rest the bar shows rest_readout(),
// centred.
QString angle_readout(double angle);
QString rest_readout();

// The colour of band `step` of a ramp of `total` steps, from fore (step 0)
// to back (step total); fore itself when total is 0 or less. Each channel
// runs fore - step x (fore - back) / total, held to 0 to 255, rounded.
std::int32_t step_color(std::int32_t fore, std::int32_t back, std::int32_t total, std::int32_t step);

// What a drag step leaves, in view pixels: the guide line from the press
// point to the current point, and the two segments perpendicular to it
// through the press point (start) and the current point (end), each
// reaching as far to either side as the press point's farthest picture
// corner. The angle is that of the guide line's rounded ends.
struct Guide {
    QLineF line;
    QLineF start;
    QLineF end;
    double angle = 90;
};
Guide drag_guide(QPointF press, QPoint current, int picture_width, int picture_height, double zoom);

// One band of the ramp: a 3-pixel line from a to b in picture pixels.
struct Band {
    QPoint a;
    QPoint b;
    std::int32_t color = 0;

    bool operator==(const Band&) const = default;
};

// The bands a release paints from the last guide at the zoom in force: one
// every half pixel along the drag from the start segment up to the ramp's
// length (start to end), a band whose rounded first end repeats the last
// band drawn skipped, as is one lying wholly more than 4 pixels left or
// right of a picture picture_width wide. Band i's colour is step_color of
// the length rounded and i rounded.
QList<Band> release_bands(const Guide& guide, double zoom, int picture_width, std::int32_t fore, std::int32_t back);

// Draws the bands into a surface, 3 pixels wide, each end less offset (the
// top left of a floating selection on the picture; (0, 0) for the picture
// itself); what falls outside the surface is clipped.
void paint_bands(QImage& surface, const QList<Band>& bands, QPoint offset);

}  // namespace gradient
