#pragma once
// Reading the X server's picture of the screen: where a picture of one
// colour shows, and the places the program reports as "name=X,Y,WxH".

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QString>

#include <cstdlib>

// The place "name=X,Y,WxH" of a report line; empty when the line has none.
inline QRect reported_rect(const QString& line, const QString& name)
{
    const QRegularExpression re(name + QStringLiteral("=(-?\\d+),(-?\\d+),(\\d+)x(\\d+)"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
}

// The pixels of a screen area within a few levels of the colour.
inline int pixels_near(const QImage& screen, const QRect& area, QColor colour)
{
    int n = 0;
    const QRect inside = area.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = screen.pixel(x, y);
            n += std::abs(qRed(p) - colour.red()) <= 3 && std::abs(qGreen(p) - colour.green()) <= 3 &&
                 std::abs(qBlue(p) - colour.blue()) <= 3;
        }
    return n;
}

// The share of a screen area's pixels that show the colour.
inline double colour_share(const QImage& screen, const QRect& area, QColor colour)
{
    if (area.isEmpty())
        return 0;
    return double(pixels_near(screen, area, colour)) / (double(area.width()) * area.height());
}
