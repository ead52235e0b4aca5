/*
 * Paints a button and a separator line from palette colours. The button's setters store a look or
 * a picture and schedule a repaint; paintEvent then fills the face, draws the content and adds the
 * edges. The colour helpers are static so that EtchedLine can share them.
 */
#include "platform/gui/look_button.h"

#include <QPainter>

LookButton::LookButton(QWidget* parent) : QAbstractButton(parent)
{
    // Neither a click nor Tab moves the keyboard focus here.
    setFocusPolicy(Qt::NoFocus);
}

void LookButton::set_look(Look look)
{
    if (m_look == look)
        return;
    m_look = look;
    update();
}

void LookButton::set_picture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

QColor LookButton::face_color(const QPalette& palette)
{
    return palette.color(QPalette::Button);
}

QColor LookButton::highlight_color(const QPalette& palette)
{
    return palette.color(QPalette::Light);
}

QColor LookButton::shadow_color(const QPalette& palette)
{
    return palette.color(QPalette::Dark);
}

QColor LookButton::scroll_bar_color(const QPalette& palette)
{
    // Between the face and the highlight, as scroll bar troughs are drawn.
    const QColor face = face_color(palette);
    const QColor light = highlight_color(palette);
    // Each channel is the mean rounded down: 240 and 255 give 247.
    return QColor((face.red() + light.red()) / 2, (face.green() + light.green()) / 2, (face.blue() + light.blue()) / 2);
}

void LookButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const int r = width() - 1;
    const int b = height() - 1;
    QColor top_left;
    QColor bottom_right;
    switch (m_look) {
    case Look::flat:
        p.fillRect(rect(), face_color(pal));
        top_left = bottom_right = face_color(pal);
        break;
    case Look::raised:
        p.fillRect(rect(), face_color(pal));
        top_left = highlight_color(pal);
        bottom_right = shadow_color(pal);
        break;
    case Look::sunken:
        p.fillRect(rect(), scroll_bar_color(pal));
        top_left = shadow_color(pal);
        bottom_right = highlight_color(pal);
        break;
    }
    // A picture wins over the text, which shows only without one.
    if (!m_picture.isNull()) {
        // Size in logical pixels: 40 x 40 at ratio 2 counts as 20 x 20, so in a 28-pixel button it
        // starts at 4, or at 5 when sunken.
        const QSize s = m_picture.deviceIndependentSize().toSize();
        // A pressed picture sits one pixel lower right, as a pushed key.
        const int shift = m_look == Look::sunken ? 1 : 0;
        p.drawPixmap((width() - s.width()) / 2 + shift, (height() - s.height()) / 2 + shift, m_picture);
    } else if (!text().isEmpty()) {
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
    // Edges come after the content, so a picture that fills the button cannot hide them.
    p.setPen(top_left);
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    // Drawn second, this colour takes the top right and bottom left corners, which both pairs of
    // lines touch.
    p.setPen(bottom_right);
    p.drawLine(r, 0, r, b);
    p.drawLine(0, b, r, b);
}

EtchedLine::EtchedLine(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EtchedLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    // Needs two pixels across its direction; in a thinner widget the highlight is clipped away.
    if (m_orientation == Qt::Horizontal) {
        p.setPen(LookButton::shadow_color(pal));
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(LookButton::highlight_color(pal));
        p.drawLine(0, 1, width() - 1, 1);
    } else {
        p.setPen(LookButton::shadow_color(pal));
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(LookButton::highlight_color(pal));
        p.drawLine(1, 0, 1, height() - 1);
    }
}
