#include "freshen/ui/logo_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace freshen {

namespace {

constexpr int k_width = 150;
constexpr int k_height = 280;

// The panel: a deep green fading to teal, the product's name at the foot.
void paint_panel(QPainter& p)
{
    QLinearGradient fill(0, 0, 0, k_height);
    fill.setColorAt(0.0, QColor(16, 92, 74));
    fill.setColorAt(1.0, QColor(24, 140, 150));
    p.fillRect(0, 0, k_width, k_height, fill);
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(22);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(240, 250, 245));
    p.drawText(QRect(0, k_height - 60, k_width, 40), Qt::AlignCenter, QStringLiteral("Freshen"));
}

// A disc in the middle of the panel, its label ring and hole.
void paint_disc(QPainter& p, const QPointF& centre)
{
    QRadialGradient shine(centre, 52, centre - QPointF(18, 18));
    shine.setColorAt(0.0, QColor(250, 252, 255));
    shine.setColorAt(1.0, QColor(170, 190, 205));
    p.setPen(QPen(QColor(60, 80, 90), 1.5));
    p.setBrush(shine);
    p.drawEllipse(centre, 52, 52);
    p.setBrush(QColor(16, 92, 74));
    p.drawEllipse(centre, 18, 18);
    p.setBrush(QColor(24, 140, 150));
    p.drawEllipse(centre, 6, 6);
}

// The circling arrow of the animation: an arc of the ring, length degrees
// long, with its head at angle degrees (0 to the right, counter-clockwise;
// the arrow travels clockwise).
void paint_arrow(QPainter& p, const QPointF& centre, double degrees, double length)
{
    const double radius = 62;
    QPainterPath arc;
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(ring, degrees + length);
    arc.arcTo(ring, degrees + length, -length);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 214, 90), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    const double a = degrees * std::numbers::pi / 180.0;
    const QPointF tip = centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
    // The head points along the arc's direction of travel.
    const QPointF along(std::sin(a), std::cos(a));
    const QPointF across(std::cos(a), -std::sin(a));
    const std::array<QPointF, 3> head = {tip + along * 10, tip - along * 4 + across * 9, tip - along * 4 - across * 9};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 90));
    p.drawPolygon(head.data(), static_cast<int>(head.size()));
}

}  // namespace

QPixmap logo_picture(int number)
{
    QPixmap picture(k_width, k_height);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    paint_panel(p);
    const QPointF centre(k_width / 2.0, 110);
    paint_disc(p, centre);
    // Pictures 2 and 3 draw the arrow out; 4 to 7 turn it a quarter each,
    // so the loop from 7 back to 4 is one more quarter turn.
    if (number == 2 || number == 3)
        paint_arrow(p, centre, 90.0 + (4 - number) * 30.0, (number - 1) * 35.0);
    else if (number >= 4 && number <= logo_picture_count)
        paint_arrow(p, centre, 90.0 - (number - 4) * 90.0, 100.0);
    return picture;
}

}  // namespace freshen
