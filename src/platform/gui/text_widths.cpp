#include "platform/gui/text_widths.h"

#include "platform/test_mode.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>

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
        // A label that paints a shortened line needs the room of that line.
        const QString painted = label->property(k_painted_text).toString();
        QString text = painted.isEmpty() ? label->text() : painted;
        if (label->buddy())
            text.remove(QRegularExpression("&(?=[^&])"));
        // The side pane's count line shrinks its face (to 6 points) to fit:
        // it needs the width it takes at the size it paints with.
        QFontMetrics shown = fm;
        if (w->property(k_shrinks_to_fit).toBool()) {
            QFont f = label->font();
            // The face follows the whole line, shortened or not.
            while (f.pointSizeF() > 6 &&
                   QFontMetrics(f).horizontalAdvance(label->text()) > label->contentsRect().width())
                f.setPointSizeF(std::max(6.0, f.pointSizeF() - 0.5));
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
        // A box that paints a shortened text while it is not edited needs
        // the room of what it paints.
        const QString painted = edit->property(k_painted_text).toString();
        const QString text = painted.isEmpty() ? edit->text() : painted;
        // The field of an editable list box or a spin box is measured with it.
        if (qobject_cast<const QComboBox*>(edit->parentWidget()) ||
            qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()))
            return 0;
        // A line edit keeps two pixels on each side of its text inside the
        // frame and the text margins.
        const QMargins margins = edit->textMargins();
        const int frame = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
        return fm.horizontalAdvance(text) + 4 + 2 * frame + margins.left() + margins.right();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button || button->text().isEmpty())
        return 0;
    // A button that paints a shortened caption needs the room of that one.
    const QString painted = button->property(k_painted_text).toString();
    QString text = painted.isEmpty() ? button->text() : painted;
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

namespace {

// The part of a widget a user sees, in its own coordinates: its rectangle
// (a label's contents), less what its parents up to its window and the edges
// of the screen cut away.
QRect shown_rect(const QWidget* w)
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
    // A window pushed partly off the screen shows only what is on it.
    if (const QScreen* screen = w->screen(); screen && w->isVisible())
        shown &= screen->geometry().translated(-w->mapToGlobal(QPoint(0, 0)));
    return shown;
}

}  // namespace

int width_shown(const QWidget* w)
{
    return std::max(0, shown_rect(w).width());
}

bool tooltip_holds_whole_text(const QString& shown, const QString& tooltip)
{
    const QStringList parts = shown.split(QChar(0x2026));
    if (parts.size() < 2 || tooltip.size() < shown.size() || !tooltip.startsWith(parts.first()) ||
        !tooltip.endsWith(parts.last()))
        return false;
    qsizetype at = parts.first().size();
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        at = tooltip.indexOf(parts[i], at);
        if (at < 0)
            return false;
        at += parts[i].size();
    }
    return at <= tooltip.size() - parts.last().size();
}

namespace {

QString shown_text(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        const QString painted = label->property(k_painted_text).toString();
        return painted.isEmpty() ? label->text() : painted;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        const QString painted = edit->property(k_painted_text).toString();
        return painted.isEmpty() ? edit->text() : painted;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QString painted = button->property(k_painted_text).toString();
        return painted.isEmpty() ? button->text() : painted;
    }
    return {};
}

QString object_name(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    if (const QWidget* p = w->parentWidget(); p && !p->objectName().isEmpty())
        name = p->objectName() + "/" + name;
    return name;
}

struct CutText {
    QString object;
    QString text;
    int need = 0;
    int have = 0;
};

// The checkable rows in sight of a list or tree: the text of the first
// column with its box, against the room the cell gives the text (less what
// the view's edges cut away). Item views draw their text a frame margin in
// from each side of that room.
QList<CutText> cut_check_rows(const QAbstractItemView* view)
{
    QList<CutText> out;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return out;
    const QRect sight = shown_rect(view->viewport());
    QStyle* style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const auto* tree = qobject_cast<const QTreeView*>(view);
    bool below_sight = false;
    // Rows in the order they show: a row's own children right below it.
    const std::function<void(const QModelIndex&)> walk_rows = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent) && !below_sight; ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            const QRect cell = view->visualRect(index);
            if (cell.isValid() && cell.top() > sight.bottom()) {
                below_sight = true;
                return;
            }
            if (tree && tree->isExpanded(index))
                walk_rows(index);
            // A row shows a box when it has a check state.
            if (!index.data(Qt::CheckStateRole).isValid() || !cell.intersects(sight))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.rect = cell;
            option.text = text;
            option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
            option.checkState = Qt::Unchecked;
            if (const QVariant font = index.data(Qt::FontRole); font.isValid())
                option.font = font.value<QFont>();
            else
                option.font = view->font();
            option.fontMetrics = QFontMetrics(option.font);
            if (!index.data(Qt::DecorationRole).isNull()) {
                option.features |= QStyleOptionViewItem::HasDecoration;
                option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
            }
            const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view) & sight;
            const int need = option.fontMetrics.horizontalAdvance(text) + 2 * margin;
            const int have = std::max(0, room.width());
            if (need > have)
                out.append({object_name(view), text, need, have});
        }
    };
    walk_rows(view->rootIndex());
    return out;
}

// Every text of one window that does not fit its place.
QList<CutText> cut_texts(const QWidget* window)
{
    QList<CutText> out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        if (qobject_cast<const QHeaderView*>(w))
            continue;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            out.append(cut_check_rows(view));
            continue;
        }
        const QString text = shown_text(w);
        int need = width_text_needs(w);
        const int have = width_shown(w);
        // A shortened text fits only with its whole text in the tooltip.
        if (need > 0 && text.contains(QChar(0x2026)) && !tooltip_holds_whole_text(text, w->toolTip()))
            need = std::max(need, have + 1);
        if (need > have)
            out.append({object_name(w), text, need, have});
    }
    return out;
}

}  // namespace

QStringList cut_text_lines(const QWidget* window)
{
    const QString caption = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
    QStringList lines;
    for (const CutText& cut : cut_texts(window))
        lines << QString("%1 | %2 | %3 | need=%4 have=%5")
                     .arg(caption, cut.object, QString(cut.text).replace('\n', ' '))
                     .arg(cut.need)
                     .arg(cut.have);
    return lines;
}

// Writes a "width: " line to the test log for every label, button, check
// box, list box and text box shown on the screen whose text is wider than
// the place it has.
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
        for (const QString& line : cut_text_lines(window))
            test_mode::log("width", line);
    }
    test_mode::log("widths", "end");
}
