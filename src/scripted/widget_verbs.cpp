#include "scripted/widget_verbs.h"

#include "platform/gui/input_barrier.h"
#include "platform/test_mode.h"
#include "scripted/script_verbs.h"
#include "scripted/window_clicks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace scripted {
namespace {

// True when one of the widget's ancestors has the object name.
bool has_ancestor_named(const QWidget* w, const QString& name)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->objectName() == name)
            return true;
    return false;
}

// Clicks the button as a user would; a user can reach only a button that is
// shown and enabled. "PARENT/NAME" takes only buttons inside a widget named
// PARENT; an index takes the member of a control array (its "index"
// property).
void press_button(const QString& spec, const QString& index_text)
{
    const QString parent = spec.contains('/') ? spec.section('/', 0, -2) : QString();
    const QString name = spec.section('/', -1);
    bool has_index = false;
    const int index = index_text.toInt(&has_index);
    auto wanted = [&](const QAbstractButton* b) {
        if (b->objectName() != name)
            return false;
        if (!parent.isEmpty() && !has_ancestor_named(b, parent))
            return false;
        return is_member(b, has_index ? index : -1);
    };
    QList<QAbstractButton*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* button = qobject_cast<QAbstractButton*>(top); button && wanted(button))
            found << button;
        if (!name.isEmpty())
            for (QAbstractButton* b : top->findChildren<QAbstractButton*>(name))
                if (wanted(b))
                    found << b;
    }
    press_first_reachable(found, index_text.isEmpty() ? spec : spec + ' ' + index_text, QString());
}

// The text of "do: type": "\n" stands for a line break, "\\" for one
// backslash; everything else, blanks included, is typed as written.
QString typed_text(const QString& written)
{
    QString text;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        if (c == QLatin1Char('\\') && i + 1 < written.size()) {
            const QChar next = written.at(i + 1);
            if (next == QLatin1Char('n') || next == QLatin1Char('\\')) {
                text += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next;
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

// The widget keys go to: the focused one, or the one that has the focus in
// a window the window system has not activated (a virtual display without
// a window manager).
QWidget* key_target()
{
    if (QWidget* w = QApplication::focusWidget())
        return w;
    if (QWidget* active = QApplication::activeWindow())
        if (QWidget* w = active->focusWidget())
            return w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (QWidget* w = top->focusWidget())
                return w;
    return nullptr;
}

// Each character as a key press and release, a line break as Return.
void type_into(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        const bool enter = c == QLatin1Char('\n');
        const int key = enter ? Qt::Key_Return : Qt::Key_unknown;
        const QString key_text = enter ? QStringLiteral("\r") : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key_text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, key_text);
        QApplication::sendEvent(target, &release);
    }
}

// "grab", "grab screen" and the other pictures of the window: the file is
// the rest of the command after the verb's words.
void grab_window(QWidget& w, const QString& file)
{
    if (file.isEmpty()) {
        test_mode::log("do", "grab: no file named");
        return;
    }
    // The window as a user sees it, for a person to look at.
    if (!w.grab().save(file))
        test_mode::log("do", "grab: cannot save " + file);
}

void grab_icon(const QWidget& w, const QString& file)
{
    // Side by side, smallest first, on a light ground.
    const QList<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    const int gap = 8;
    int width = gap;
    for (int size : sizes)
        width += size + gap;
    QImage sheet(width, 256 + 2 * gap, QImage::Format_ARGB32);
    sheet.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&sheet);
    int left = gap;
    for (int size : sizes) {
        p.drawPixmap(left, gap + 256 - size, w.windowIcon().pixmap(QSize(size, size)));
        left += size + gap;
    }
    p.end();
    sheet.save(file);
}

void grab_titled(QWidget& w, const QString& file)
{
    const QPixmap window = w.grab();
    const int bar = 32;
    QImage framed(window.width(), window.height() + bar, QImage::Format_ARGB32);
    framed.fill(QColor(0x3c, 0x4a, 0x5c));
    QPainter p(&framed);
    p.drawPixmap(6, (bar - 24) / 2, w.windowIcon().pixmap(QSize(24, 24)));
    p.setPen(Qt::white);
    p.drawText(QRect(38, 0, window.width() - 44, bar), Qt::AlignVCenter | Qt::AlignLeft, w.windowTitle());
    p.drawPixmap(0, bar, window);
    p.end();
    framed.save(file);
}

// A left-button drag of the widget by (dx, dy) pixels from its top left
// corner, as the window system delivers one.
void drag_by(QWidget* bar, double dx, double dy)
{
    const QPointF from(1, 1);
    const QPointF to(1 + dx, 1 + dy);
    QMouseEvent press(QEvent::MouseButtonPress, from, bar->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QApplication::sendEvent(bar, &move);
    QApplication::sendEvent(bar, &release);
}

// The first row of the list whose text (its first column's) is text, or an
// invalid index.
QModelIndex row_with_text(const QAbstractItemView& view, const QString& text)
{
    const QAbstractItemModel* model = view.model();
    if (!model || text.isEmpty())
        return {};
    return model
        ->match(model->index(0, 0, view.rootIndex()), Qt::DisplayRole, text, 1,
                Qt::MatchFixedString | Qt::MatchCaseSensitive)
        .value(0);
}

// The part of the list's rows area below its last row, in the viewport's
// pixels; empty when the rows fill it.
QRect free_space(const QAbstractItemView& view)
{
    const QRect area = view.viewport()->rect();
    const QAbstractItemModel* model = view.model();
    const int rows = model ? model->rowCount(view.rootIndex()) : 0;
    if (rows == 0)
        return area;
    const QRect last = view.visualRect(model->index(rows - 1, 0, view.rootIndex()));
    if (!last.isValid() || last.bottom() >= area.bottom())
        return {};
    return QRect(QPoint(area.left(), last.bottom() + 1), area.bottomRight());
}

// A left click as a user gives one on the widget of that name: on a list
// (any item view) on its row with that text, brought into view first; on
// any other widget at its middle. The window's own handlers of the click
// then run.
void click(QWidget& w, const QString& name, const QString& row_text)
{
    auto* target = w.findChild<QWidget*>(name);
    if (!target) {
        test_mode::log("do", "click: no widget " + name);
        return;
    }
    // Laid out as the user sees it, with what the commands before asked
    // for; a user clicks only what is on the screen.
    QCoreApplication::sendPostedEvents();
    if (!target->isVisible()) {
        test_mode::log("do", "click: " + name + " is hidden");
        return;
    }
    auto* view = qobject_cast<QAbstractItemView*>(target);
    if (!view) {
        click_at(target, target->rect());
        return;
    }
    const QModelIndex row = row_with_text(*view, row_text);
    if (!row.isValid()) {
        // No row of that text (or none named): a click on the list's free
        // space below its rows, which leaves no row selected.
        const QRect free = free_space(*view);
        if (free.isEmpty())
            test_mode::log("do", "click: " + name + " has no row " + row_text + " and no free space");
        else
            click_at(view->viewport(), free);
        return;
    }
    view->scrollTo(row);
    // The part of the row the list shows (a row wider than the list).
    click_at(view->viewport(), view->visualRect(row).intersected(view->viewport()->rect()));
}

// A label as a user reads it: its text and tooltip when shown.
QString label_text(const QLabel& label)
{
    return label.text() + " | tip " + label.toolTip();
}

}  // namespace

void click_at(QWidget* target, const QRect& rect)
{
    const QPointF at = QRectF(rect).center();
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

QWidget* program_window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frm_main"))
            return w;
    return nullptr;
}

void add_program_verb(const QString& name, const WindowVerb& run)
{
    script_verbs::add_verb(name, [name, run](const QStringList& words, const QString& command) {
        if (QWidget* w = program_window())
            run(*w, words, command);
        else
            test_mode::log("do", name + ": there is no main window");
    });
}

void add_widget_verbs()
{
    add_program_verb("close", [](QWidget& w, const QStringList&, const QString&) { w.close(); });
    add_program_verb("key", [](QWidget& w, const QStringList& words, const QString&) {
        const QKeySequence wanted(words.value(1));
        for (QAction* a : w.findChildren<QAction*>()) {
            if (!wanted.isEmpty() && a->shortcuts().contains(wanted) && a->isEnabled()) {
                test_mode::log("key", words.value(1) + " " + a->objectName());
                a->trigger();
                return;
            }
        }
        test_mode::log("key", words.value(1) + " nothing");
    });
    add_program_verb("press", [](QWidget&, const QStringList& words, const QString&) {
        press_button(words.value(1), words.value(2));
    });
    add_program_verb("grab", [](QWidget& w, const QStringList&, const QString& command) {
        grab_window(w, command.section(' ', 1));
    });
    add_program_verb("grab screen", [](QWidget& w, const QStringList&, const QString& command) {
        // The commands run as soon as the start-up ends; the window system
        // has yet to take the splash away and let the window repaint.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        w.screen()->grabWindow(0).save(command.section(' ', 2));
    });
    add_program_verb("grab icon", [](QWidget& w, const QStringList&, const QString& command) {
        grab_icon(w, command.section(' ', 2));
    });
    add_program_verb("grab titled", [](QWidget& w, const QStringList&, const QString& command) {
        grab_titled(w, command.section(' ', 2));
    });
    add_program_verb("report window", [](QWidget& w, const QStringList&, const QString&) {
        test_mode::log("window", QString("0x%1 %2").arg(w.winId(), 0, 16).arg(w.windowTitle()));
    });
    add_program_verb("report status-panel", [](QWidget& w, const QStringList&, const QString&) {
        // As the user sees it: repainted with what was written last.
        QCoreApplication::sendPostedEvents();
        if (const auto* panel = w.findChild<QLabel*>("status_panel"))
            test_mode::log("status-panel", label_text(*panel));
    });
    add_program_verb("report label", [](QWidget& w, const QStringList& words, const QString&) {
        const QString name = words.value(2);
        const auto* label = name.isEmpty() ? nullptr : w.findChild<QLabel*>(name);
        const QString shown = !label ? QString("(none)") : label->isVisible() ? label_text(*label) : "(hidden)";
        test_mode::log("label", name + " | " + shown);
    });
    add_program_verb("click", [](QWidget& w, const QStringList& words, const QString& command) {
        click(w, words.value(1), command.section(' ', 2));
    });
    add_program_verb("choose", [](QWidget& w, const QStringList& words, const QString& command) {
        if (auto* box = w.findChild<QComboBox*>(words.value(1))) {
            const int index = box->findText(command.section(' ', 2));
            if (index >= 0) {
                box->setCurrentIndex(index);
                emit box->activated(index);
            }
        }
    });
    add_program_verb("drag", [](QWidget& w, const QStringList& words, const QString&) {
        if (auto* bar = w.findChild<QWidget*>(words.value(1)))
            drag_by(bar, words.value(2).toDouble(), words.value(3).toDouble());
    });
    script_verbs::add_verb("type", [](const QStringList& words, const QString& command) {
        QWidget* target = key_target();
        if (words.size() < 2 || !target) {
            test_mode::log("do", "type: no text or no focused widget");
            return;
        }
        const qsizetype blank = command.indexOf(' ');
        type_into(target, typed_text(command.mid(blank + 1)));
    });
    script_verbs::add_verb("sync", [](const QStringList&, const QString&) { bring_in_sent_input(); });
}

}  // namespace scripted
