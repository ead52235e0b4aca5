/*
 * Keeps a middle-elided copy of the text beside the real one and paints that copy while the box
 * has no focus. Changes of text, size, focus, font and style all lead to shorten(), which renews
 * the copy, the tooltip and the painted-text property together; paintEvent() only reads the copy.
 */
#include "preferences/ui/path_box.h"

#include "platform/gui/text_widths.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

PathBox::PathBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { shorten(); });
}

QRect PathBox::text_room() const
{
    // As a text box keeps its text: two pixels inside the frame, then the
    // text margins.
    const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    const QMargins margins = textMargins();
    // The text loses frame and padding on both sides: a box 200 pixels wide with a frame of 1 and
    // no margins leaves 200 - 2 * 3 = 194.
    return rect().adjusted(frame + 2 + margins.left(), frame + margins.top(), -(frame + 2 + margins.right()),
                           -(frame + margins.bottom()));
}

void PathBox::shorten()
{
    const QString whole = text();
    const int room = text_room().width();
    QString shortened;
    // Other echo modes are left out, because the copy and the tooltip would show in clear what the
    // box masks.
    if (!hasFocus() && echoMode() == QLineEdit::Normal && fontMetrics().horizontalAdvance(whole) > room)
        shortened = fontMetrics().elidedText(whole, Qt::ElideMiddle, room);
    if (shortened == whole)
        shortened.clear();
    m_shortened = shortened;
    setToolTip(m_shortened.isEmpty() ? QString() : whole);
    // The text-width walk measures what is painted.
    setProperty(k_painted_text, m_shortened);
    update();
}

void PathBox::paintEvent(QPaintEvent* event)
{
    if (m_shortened.isEmpty() || hasFocus())
        return QLineEdit::paintEvent(event);
    QPainter p(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(text_room(), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), m_shortened);
}

void PathBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    shorten();
}

void PathBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // hasFocus() is already true here, so this clears the copy and the tooltip.
    shorten();
}

void PathBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    shorten();
}

void PathBox::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        shorten();
}
