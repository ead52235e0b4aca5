#include "scripted/modal_actions.h"

#include "platform/test_mode.h"
#include "preferences/ui/window_run.h"
#include "scripted/script_verbs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

namespace scripted {
namespace {

// Actions given while no modal window was open, for the next one shown.
QList<QStringList>& queued_actions()
{
    static QList<QStringList> q;
    return q;
}

void log_action(const QWidget& window, const QString& action)
{
    test_mode::log(QStringLiteral("modal"), window.windowTitle() + QLatin1Char(' ') + action);
}

template <class W>
W* named(QWidget& window, const QString& name, int index = -1)
{
    for (W* w : window.findChildren<W*>(name))
        if (index < 0 || w->property("index").toInt() == index)
            return w;
    return nullptr;
}

}  // namespace

bool act_on_window(QWidget& window, const QStringList& words)
{
    const QString verb = words.value(0);
    const QString name = words.value(1);
    if (verb == QLatin1String("grab") && words.size() >= 2) {
        const QString path = words.mid(1).join(QLatin1Char(' '));
        log_action(window, QStringLiteral("grab ") + path);
        return window.grab().save(path);
    }
    if (verb == QLatin1String("tab")) {
        auto* tabs = window.findChild<QTabWidget*>();
        if (!tabs)
            return false;
        log_action(window, QStringLiteral("tab ") + name);
        tabs->setCurrentIndex(name.toInt());
        return true;
    }
    if (verb == QLatin1String("check")) {
        // "check NAME on|off" or "check NAME INDEX on|off" for a box of an array.
        const bool with_index = words.size() >= 4;
        auto* box = named<QCheckBox>(window, name, with_index ? words[2].toInt() : -1);
        if (!box) {
            log_action(window, QStringLiteral("no check box ") + name);
            return false;
        }
        const bool on = words.value(with_index ? 3 : 2) == QLatin1String("on");
        log_action(window, words.join(QLatin1Char(' ')));
        // As a click would: the box's Click handler runs.
        if (box->isChecked() != on)
            box->click();
        return true;
    }
    if (verb == QLatin1String("top")) {
        // "top LIST": the first column of the list's first row in view, and
        // the list's scroll position, as the window shows them now.
        auto* list = named<QTreeWidget>(window, name);
        if (!list) {
            log_action(window, QStringLiteral("no list ") + name);
            return false;
        }
        QCoreApplication::processEvents();
        const QTreeWidgetItem* first = list->itemAt(QPoint(1, 1));
        log_action(window, QStringLiteral("top ") + name + QLatin1Char(' ') +
                               (first ? first->text(0) : QStringLiteral("(none)")) + QStringLiteral(" scroll ") +
                               QString::number(list->verticalScrollBar()->value()));
        return true;
    }
    if (verb == QLatin1String("rows")) {
        // "rows LIST": where the list's first row is drawn in its viewport
        // (y and height; off the top when y is below 0) and on the screen,
        // the viewport's height, the scroll position and its end, the
        // current row, whether the list holds the keyboard focus, the ticked
        // rows, and whether the list is shown (its tab page in front).
        auto* list = named<QTreeWidget>(window, name);
        if (!list || list->topLevelItemCount() == 0) {
            log_action(window, QStringLiteral("no rows in ") + name);
            return false;
        }
        QCoreApplication::processEvents();
        const QRect first = list->visualItemRect(list->topLevelItem(0));
        const QPoint at = list->viewport()->mapToGlobal(first.topLeft());
        const QTreeWidgetItem* current = list->currentItem();
        const QScrollBar* bar = list->verticalScrollBar();
        QStringList ticked;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                ticked << list->topLevelItem(i)->text(0);
        const auto number = [](int n) { return QString::number(n); };
        log_action(window,
                   QStringLiteral("rows ") + name + QStringLiteral(" first ") + number(first.y()) + QLatin1Char(' ') +
                       number(first.height()) + QStringLiteral(" at ") + number(at.x()) + QLatin1Char(',') +
                       number(at.y()) + QStringLiteral(" view ") + number(list->viewport()->height()) +
                       QStringLiteral(" scroll ") + number(bar->value()) + QStringLiteral(" of ") +
                       number(bar->maximum()) + QStringLiteral(" current ") +
                       (current ? current->text(0) : QStringLiteral("(none)")) + QStringLiteral(" focus ") +
                       (list->hasFocus() ? QStringLiteral("yes") : QStringLiteral("no")) + QStringLiteral(" ticked ") +
                       (ticked.isEmpty() ? QStringLiteral("(none)") : ticked.join(QLatin1Char(','))) +
                       QStringLiteral(" shown ") + (list->isVisible() ? QStringLiteral("yes") : QStringLiteral("no")));
        return true;
    }
    if (verb == QLatin1String("row") && words.size() >= 4) {
        // "row LIST TEXT on|off": the tick of the list's row whose first
        // column reads TEXT (which may hold blanks).
        auto* list = named<QTreeWidget>(window, name);
        const QString text = words.mid(2, words.size() - 3).join(QLatin1Char(' '));
        const QList<QTreeWidgetItem*> found =
            list ? list->findItems(text, Qt::MatchExactly, 0) : QList<QTreeWidgetItem*>();
        if (found.isEmpty()) {
            log_action(window, QStringLiteral("no row ") + words.mid(1, words.size() - 2).join(QLatin1Char(' ')));
            return false;
        }
        log_action(window, words.join(QLatin1Char(' ')));
        // As a click on the box would: the list's handler runs.
        found.first()->setCheckState(0, words.last() == QLatin1String("on") ? Qt::Checked : Qt::Unchecked);
        return true;
    }
    if (verb == QLatin1String("text")) {
        const QString text = words.mid(2).join(QLatin1Char(' '));
        if (auto* line = named<QLineEdit>(window, name)) {
            const bool secret = line->echoMode() != QLineEdit::Normal;
            log_action(window, QStringLiteral("text ") + name + (secret ? QString() : QLatin1Char(' ') + text));
            line->setText(text);
            return true;
        }
        log_action(window, QStringLiteral("no text box ") + name);
        return false;
    }
    if (verb == QLatin1String("press")) {
        const bool with_index = words.size() >= 3;
        auto* button = named<QAbstractButton>(window, name, with_index ? words[2].toInt() : -1);
        if (!button || !button->isVisible() || !button->isEnabled()) {
            log_action(window, QStringLiteral("no button to press ") + words.mid(1).join(QLatin1Char(' ')));
            return false;
        }
        log_action(window, words.join(QLatin1Char(' ')));
        button->click();
        return true;
    }
    if (verb == QLatin1String("close")) {
        log_action(window, verb);
        // As the close box does.
        window.close();
        return true;
    }
    log_action(window, QStringLiteral("unknown action ") + words.join(QLatin1Char(' ')));
    return false;
}

void add_modal_verbs()
{
    queued_actions().clear();
    set_run_window_hook([](QDialog& window) {
        if (queued_actions().isEmpty())
            return;
        QTimer::singleShot(0, &window, [w = &window] {
            const QList<QStringList> actions = std::exchange(queued_actions(), {});
            for (const QStringList& a : actions)
                if (w->isVisible())
                    act_on_window(*w, a);
        });
    });
    script_verbs::add_verb(QStringLiteral("on-modal"), [](const QStringList& words, const QString&) {
        const QStringList action = words.mid(1);
        if (QWidget* modal = QApplication::activeModalWidget())
            act_on_window(*modal, action);
        else
            queued_actions() << action;
    });
}

}  // namespace scripted
