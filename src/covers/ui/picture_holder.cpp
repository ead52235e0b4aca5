#include "covers/ui/picture_holder.h"

#include <QPainter>

PictureHolder::PictureHolder(QWidget* parent) : QWidget(parent) {}

void PictureHolder::set_picture(const QImage& picture)
{
    if (picture.cacheKey() == m_picture.cacheKey() && !picture.isNull())
        return;
    m_picture = picture;
    m_scaled = QPixmap();
    update();
}

void PictureHolder::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    if (m_scaled.size() != size())
        m_scaled = QPixmap::fromImage(m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_scaled);
}
