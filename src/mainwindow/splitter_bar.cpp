/*
 * Turns the mouse events of a bar into signals and moves no pane itself. A bar built as not
 * draggable emits nothing and hands each event to QFrame. The derived bar adds a close button and
 * paints two grip lines over the frame, from a fixed top down to a lower end that is set from
 * outside.
 */
#include "mainwindow/splitter_bar.h"

#include "platform/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

SplitterBar::SplitterBar(Qt::CursorShape cursor, bool draggable, QWidget* parent)
    : QFrame(parent), m_draggable(draggable)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    if (draggable)
        setCursor(cursor);
}

QPointF SplitterBar::inner(const QMouseEvent* event) const
{
    // With the one-pixel frame a pointer at (5, 9) on the widget is reported as (4, 8); left of or
    // above the inner area the values go negative.
    return event->position() - QPointF(frameWidth(), frameWidth());
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    if (!m_draggable)
        return QFrame::mousePressEvent(event);
    // Qt keeps the pointer with this widget until the release, so moves go
    // to the bar that was pressed.
    emit pressed();
    event->accept();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_draggable || event->buttons() == Qt::NoButton)
        return QFrame::mouseMoveEvent(event);
    emit moved(inner(event));
    event->accept();
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_draggable)
        return QFrame::mouseReleaseEvent(event);
    emit released();
    event->accept();
}

PaneBar::PaneBar(bool draggable, double grip_x1, double grip_x2, QWidget* parent)
    : SplitterBar(Qt::SizeHorCursor, draggable, parent), m_grip_x{grip_x1, grip_x2}
{
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("x"));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::ArrowCursor);
    const int side = twips::to_px(250);
    m_close->setGeometry(0, 0, side, side);
}

void PaneBar::set_grip_bottom(int y)
{
    if (y == m_grip_bottom)
        return;
    m_grip_bottom = y;
    update();
}

void PaneBar::paintEvent(QPaintEvent* event)
{
    // The frame goes first, so that the grip lines lie on top of it.
    SplitterBar::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    const int top = twips::to_px(360);
    for (double x : m_grip_x) {
        const int px = twips::to_px(x);
        p.drawLine(px, top, px, m_grip_bottom);
    }
}
