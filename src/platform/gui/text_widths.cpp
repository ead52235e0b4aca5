#include "platform/gui/text_widths.h"

#include "platform/test_mode.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>

// The width a widget's text takes in its font, in pixels, with what its
// style draws beside it (a check box's box, a button's frame); 0 when the
// widget shows no text of its own (rich text, wrapped labels, icon-only
// tool buttons).
int width_text_needs(const QWidget* w)
{
    const auto widest_line = [](const QFontMetrics& fm, const QString& text) {
        int widest = 0;
        for (const QString& line : text.split('\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        return widest;
    };
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
            return 0;
        QString text = label->text();
        if (label->buddy())
            text.remove(QRegularExpression("&(?=[^&])"));
        // The side pane's count line shrinks its face (to 6 points) to fit:
        // it needs the width it takes at the size it paints with.
        QFontMetrics shown = fm;
        if (w->property(k_shrinks_to_fit).toBool()) {
            QFont f = label->font();
            while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(text) > label->contentsRect().width())
                f.setPointSizeF(f.pointSizeF() - 0.5);
            shown = QFontMetrics(f);
        }
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? fm.horizontalAdvance('x') / 2 : 0;
        return widest_line(shown, text) + 2 * label->margin() + indent;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        if (combo->currentText().isEmpty())
            return 0;
        // The text has the edit field; the arrow and the frame take the rest.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.currentText = combo->currentText();
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const int icon = combo->itemIcon(combo->currentIndex()).isNull() ? 0 : combo->iconSize().width() + 4;
        return fm.horizontalAdvance(combo->currentText()) + icon + (combo->width() - field.width()) + 4;
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
            return 0;
        // The field of an editable list box or a spin box is measured with it.
        if (qobject_cast<const QComboBox*>(edit->parentWidget()) ||
            qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()))
            return 0;
        // A line edit keeps two pixels on each side of its text inside the
        // frame and the text margins.
        const QMargins margins = edit->textMargins();
        const int frame = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
        return fm.horizontalAdvance(edit->text()) + 4 + 2 * frame + margins.left() + margins.right();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button || button->text().isEmpty())
        return 0;
    QString text = button->text();
    text.remove(QRegularExpression("&(?=[^&])"));
    const int ink = widest_line(fm, text);
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(w))
        return ink + icon + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    if (qobject_cast<const QRadioButton*>(w))
        return ink + icon + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    if (const auto* tool = qobject_cast<const QToolButton*>(w)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return 0;
        return ink + icon + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    }
    return ink + icon + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
}

// The width of a widget a user sees: its own, less what its parents (up to
// its window) cut away.
int width_shown(const QWidget* w)
{
    QRect shown = w->rect();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        shown = label->contentsRect();
    QPoint offset;
    const QWidget* child = w;
    for (const QWidget* parent = w->parentWidget(); parent && !child->isWindow(); parent = parent->parentWidget()) {
        offset += child->pos();
        shown &= parent->rect().translated(-offset);
        child = parent;
    }
    return std::max(0, shown.width());
}

namespace {

QString shown_text(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return {};
}

}  // namespace

// Writes a "width: " line to the test log for every label, button and status
// bar panel shown on the screen whose text is wider than the place it has.
void report_text_widths(const QString& step)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    test_mode::log("widths", QString("%5 screen=%1x%2 font=%3 %4")
                                 .arg(screen ? screen->geometry().width() : 0)
                                 .arg(screen ? screen->geometry().height() : 0)
                                 .arg(QApplication::font().family())
                                 .arg(QApplication::font().pointSizeF())
                                 .arg(step));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const QString caption = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != window)
                continue;
            const int need = width_text_needs(w);
            const int have = width_shown(w);
            if (need <= have)
                continue;
            QString name = w->objectName();
            if (name.isEmpty())
                name = QString::fromLatin1(w->metaObject()->className());
            if (const QWidget* p = w->parentWidget(); p && !p->objectName().isEmpty())
                name = p->objectName() + "/" + name;
            const QString text = shown_text(w);
            test_mode::log("width", QString("%1 | %2 | %3 | need=%4 have=%5")
                                        .arg(caption, name, QString(text).replace('\n', ' '))
                                        .arg(need)
                                        .arg(have));
        }
    }
    test_mode::log("widths", "end");
}
