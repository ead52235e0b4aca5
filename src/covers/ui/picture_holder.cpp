#include "covers/ui/picture_holder.h"

#include <QPainter>

#include <algorithm>

namespace {

// The reduced copy is made at up to this many times the box's size: room
// for the box to grow before the copy must be made again, and detail
// enough that scaling it to the box looks as scaling the picture would.
constexpr int k_reduced_headroom = 2;

// A copy of this size serves a box of that size: larger in each direction,
// or the picture's own extent where it is not.
bool serves(QSize copy, QSize box, QSize picture)
{
    return (copy.width() >= box.width() || copy.width() == picture.width()) &&
           (copy.height() >= box.height() || copy.height() == picture.height());
}

}  // namespace

PictureHolder::PictureHolder(QWidget* parent) : QWidget(parent) {}

void PictureHolder::set_picture(const QImage& picture)
{
    if (picture.cacheKey() == m_picture.cacheKey() && !picture.isNull())
        return;
    m_picture = picture;
    m_reduced = QImage();
    m_scaled = QPixmap();
    update();
}

const QImage& PictureHolder::source_for(QSize box)
{
    if (!m_reduced.isNull() && serves(m_reduced.size(), box, m_picture.size()))
        return m_reduced;
    const QSize reduced(std::min(m_picture.width(), box.width() * k_reduced_headroom),
                        std::min(m_picture.height(), box.height() * k_reduced_headroom));
    if (reduced == m_picture.size()) {
        m_reduced = QImage();
        return m_picture;
    }
    m_reduced = m_picture.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_reduced;
}

void PictureHolder::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    if (m_scaled.size() != size())
        m_scaled =
            QPixmap::fromImage(source_for(size()).scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter painter(this);
    // The box is the picture's all over: what lies under it (the caption of
    // the place) does not show through a picture's clear pixels.
    if (m_picture.hasAlphaChannel())
        painter.fillRect(rect(), palette().window());
    painter.drawPixmap(0, 0, m_scaled);
}
