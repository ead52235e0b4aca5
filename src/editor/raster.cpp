#include "editor/raster.h"

namespace raster {

bool as_drawable(QImage& picture) { return !picture.isNull(); }
std::optional<QRgb> pixel_at(const QImage&, int, int) { return std::nullopt; }
bool set_pixel(QImage&, int, int, QRgb) { return false; }
void copy_block(QImage&, QPoint, const QImage&, const QRect&) {}
void stretch(QImage&, const QRect&, const QImage&, const QRect&) {}
ViewCopy view_copy(double, int, int, QSize, QSize) { return {}; }
int pen_width(double) { return 1; }
void draw_line(QImage&, double, double, double, double, int, QRgb) {}
void draw_dot(QImage&, double, double, int, QRgb) {}
QRect box_between(QPoint a, QPoint b) { return QRect(a, b).normalized(); }
void rectangle_border(QImage&, const QRect&, int, QRgb) {}
void rectangle_fill(QImage&, const QRect&, QRgb) {}
void ellipse_border(QImage&, const QRect&, int, QRgb) {}
void ellipse_fill(QImage&, const QRect&, QRgb) {}
void draw_rectangle(QImage&, const QRect&, ShapeStyle, int, QRgb, QRgb) {}
void draw_ellipse(QImage&, const QRect&, ShapeStyle, int, QRgb, QRgb) {}
bool flood_fill(QImage&, int, int, QRgb) { return false; }

}  // namespace raster
