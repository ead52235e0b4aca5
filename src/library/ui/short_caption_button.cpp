#include "library/ui/short_caption_button.h"

#include "platform/gui/text_widths.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

ShortCaptionButton::ShortCaptionButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QString ShortCaptionButton::shortened() const
{
    // The room a push button gives its caption: inside its frame and its
    // margin.
    const int room = width() - style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) -
                     2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QString caption = text();
    if (caption.contains(QLatin1Char('&')) || fontMetrics().horizontalAdvance(caption) <= room)
        return {};
    return fontMetrics().elidedText(caption, Qt::ElideRight, room);
}

void ShortCaptionButton::refit()
{
    const QString painted = shortened();
    // The text-width walk measures what is painted.
    setProperty(k_painted_text, painted);
    setToolTip(painted.isEmpty() ? QString() : text());
}

void ShortCaptionButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    refit();
}

void ShortCaptionButton::paintEvent(QPaintEvent* event)
{
    // A new caption (QPushButton::setText) comes here first.
    refit();
    const QString painted = shortened();
    if (painted.isEmpty())
        return QPushButton::paintEvent(event);
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = painted;
    p.drawControl(QStyle::CE_PushButton, option);
}
