/*
 * Holds the sheet and picture holders that a renderer fills, and paints them at whatever scale the
 * caller asks for. Placing a picture only records it; scaling waits until painting, which keeps
 * one scaled copy per holder. Emptying the sheet drops those copies too but leaves its size.
 */
#include "covers/preview_paper.h"

#include <QPainter>

#include <cmath>

void PreviewPaper::set_size(double width, double height)
{
    m_width = width;
    m_height = height;
}

void PreviewPaper::clear()
{
    m_holders = {};
    m_scaled = {};
}

bool PreviewPaper::place(CoverImage holder, const QImage& picture, const QRectF& rect)
{
    // The enum value is the array index, unchecked, so it must stay within 0 to 2 and follow the
    // stacking order paint relies on.
    Holder& h = m_holders[std::size_t(holder)];
    h.rect = rect;
    h.picture = picture;
    return true;
}

void PreviewPaper::paint(QPainter& painter, double pixels_per_unit) const
{
    const QRectF sheet(0, 0, m_width * pixels_per_unit, m_height * pixels_per_unit);
    painter.save();
    painter.fillRect(sheet, Qt::white);
    painter.setClipRect(sheet, Qt::IntersectClip);
    // Holders in the order the preview stacks them: full, left, right.
    for (std::size_t i = 0; i < m_holders.size(); ++i) {
        const Holder& h = m_holders[i];
        if (h.picture.isNull())
            continue;
        const QRect target(qRound(h.rect.left() * pixels_per_unit), qRound(h.rect.top() * pixels_per_unit),
                           qRound(h.rect.width() * pixels_per_unit), qRound(h.rect.height() * pixels_per_unit));
        if (target.width() <= 0 || target.height() <= 0)
            continue;
        Scaled& s = m_scaled[i];
        // The cache key changes when the picture is replaced or edited, the size when the scale
        // does. A holder 1935 units wide at 1/15 needs 129 pixels; moving it alone reuses the
        // copy.
        if (s.key != h.picture.cacheKey() || s.size != target.size()) {
            s.key = h.picture.cacheKey();
            s.size = target.size();
            s.image = h.picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        painter.drawImage(target.topLeft(), s.image);
    }
    painter.restore();
}

PreviewPaper& preview_paper()
{
    static PreviewPaper paper;
    return paper;
}
