#include "mainwindow/status_panel.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

QString elide_at_word_end(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots(QChar(0x2026));
    // From the last word end backwards: the first that fits is the longest.
    for (qsizetype i = text.size() - 1; i > 0; --i) {
        if (!text.at(i).isSpace() || text.at(i - 1).isSpace())
            continue;
        const QString shown = text.left(i) + dots;
        if (metrics.horizontalAdvance(shown) <= width)
            return shown;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent)
{
    // Status texts come from the language file and from catalogue titles.
    setTextFormat(Qt::PlainText);
}

void StatusPanel::set_whole_text(const QString& text)
{
    m_whole = text;
    updateGeometry();
    fit();
}

void StatusPanel::set_least_width(int width)
{
    m_least = std::max(0, width);
    setMinimumWidth(m_least);
    updateGeometry();
    // The bar lays the panel out at its next turn; until then the panel has
    // the width it asks for.
    resize(sizeHint().width(), height());
    fit();
}

QSize StatusPanel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int text = fontMetrics().horizontalAdvance(m_whole) + m.left() + m.right() + 2 * margin();
    return {std::max(m_least, text), QLabel::sizeHint().height()};
}

QSize StatusPanel::minimumSizeHint() const
{
    return {m_least, QLabel::minimumSizeHint().height()};
}

void StatusPanel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void StatusPanel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    fit();
}

void StatusPanel::fit()
{
    // A panel not shown has not been given its width by the bar yet.
    const QString shown =
        isVisible() ? elide_at_word_end(m_whole, fontMetrics(), contentsRect().width() - 2 * margin()) : m_whole;
    if (text() != shown)
        setText(shown);
    setToolTip(shown == m_whole ? QString() : m_whole);
}
