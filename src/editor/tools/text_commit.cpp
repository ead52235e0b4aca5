#include "editor/tools/text_commit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace text_commit {

namespace {

bool paintable(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return false;
    default:
        return true;
    }
}

// Dots per metre for a resolution in dots per inch.
int dots_per_metre(double dpi)
{
    return static_cast<int>(std::lround(dpi / 0.0254));
}

}  // namespace

QPointF print_position(QPointF box_on_view, double zoom)
{
    return {box_on_view.x() * 100.0 / zoom, box_on_view.y() * 100.0 / zoom};
}

QStringList lines_of(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

void print_lines(QImage& picture, const QFont& font, const QColor& color, QPointF at, const QStringList& lines,
                 double screen_dpi)
{
    if (picture.isNull())
        return;
    if (!paintable(picture.format()))
        picture = picture.convertToFormat(QImage::Format_RGB32);
    // The painter sizes a font in points by the picture's own resolution:
    // give it the screen's while drawing, then put the recorded one back.
    const int dpm_x = picture.dotsPerMeterX();
    const int dpm_y = picture.dotsPerMeterY();
    if (screen_dpi > 0) {
        picture.setDotsPerMeterX(dots_per_metre(screen_dpi));
        picture.setDotsPerMeterY(dots_per_metre(screen_dpi));
    }
    {
        QPainter p(&picture);
        p.setFont(font);
        p.setPen(color);
        const QFontMetricsF metrics(p.font(), &picture);
        const double ascent = metrics.ascent();
        // A whole-pixel spacing, as the box lays its lines out.
        const int spacing = QFontMetrics(p.font(), &picture).lineSpacing();
        double y = at.y();
        for (const QString& line : lines) {
            if (!line.isEmpty())
                p.drawText(QPointF(at.x(), y + ascent), line);
            y += spacing;
        }
    }
    picture.setDotsPerMeterX(dpm_x);
    picture.setDotsPerMeterY(dpm_y);
}

}  // namespace text_commit
