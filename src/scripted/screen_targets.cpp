#include "scripted/screen_targets.h"

#include "scripted/script_verbs.h"
#include "platform/test_mode.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRegion>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace screen_targets {
namespace {

QMap<QString, Source>& sources()
{
    static QMap<QString, Source> table;
    return table;
}

QMap<QString, StatePart>& parts()
{
    static QMap<QString, StatePart> table;
    return table;
}

// A popup, a tool tip or a splash is no window a user works in.
bool is_plain_window(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

// The visible top-level windows of one kind, in a fixed order (the
// application's list has none): by title, then by object name.
template <typename Keep>
QList<QWidget*> top_levels(Keep keep)
{
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && keep(w))
            found << w;
    std::stable_sort(found.begin(), found.end(), [](const QWidget* a, const QWidget* b) {
        if (a->windowTitle() != b->windowTitle())
            return a->windowTitle() < b->windowTitle();
        return a->objectName() < b->objectName();
    });
    return found;
}

QList<QWidget*> plain_windows()
{
    return top_levels(is_plain_window);
}

QList<QMenu*> open_popups()
{
    QList<QMenu*> menus;
    for (QWidget* w : top_levels([](const QWidget* w) { return qobject_cast<const QMenu*>(w) != nullptr; }))
        menus << static_cast<QMenu*>(w);
    // Outermost first: a submenu opens from an entry of the menu before it.
    std::stable_sort(menus.begin(), menus.end(), [](const QMenu* a, const QMenu* b) {
        for (const QObject* p = b->parent(); p; p = p->parent())
            if (p == a)
                return true;
        return false;
    });
    return menus;
}

QString without_mnemonic(QString text)
{
    // "&&" is a literal "&"; a lone "&" marks the access key.
    text.replace(QLatin1String("&&"), QChar(0x1));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    // A menu entry's text may carry its shortcut after a tab.
    return text.section(QLatin1Char('\t'), 0, 0);
}

// The name an entry of a menu is known by.
QString action_name(const QAction* a)
{
    if (!a->objectName().isEmpty())
        return a->objectName();
    if (a->menu() && !a->menu()->objectName().isEmpty())
        return a->menu()->objectName();
    return without_mnemonic(a->text());
}

// The largest piece of a region: its middle is sure to show.
QRect largest_piece(const QRegion& region)
{
    QRect best;
    for (const QRect& r : region)
        if (qint64(r.width()) * r.height() > qint64(best.width()) * best.height())
            best = r;
    return best;
}

bool is_control(const QWidget* w)
{
    // The line edit inside a combo box or a spin box is part of it.
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QComboBox*>(w->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

void add_menu_titles(QList<Target>& out)
{
    // While a modal dialog shows, the other windows' menus take no click.
    const QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* top : plain_windows()) {
        if (modal && top != modal)
            continue;
        for (QMenuBar* bar : top->findChildren<QMenuBar*>()) {
            for (QAction* a : bar->actions()) {
                if (!a->isVisible() || !a->isEnabled() || !a->menu())
                    continue;
                const QRect place = seen_place(bar, bar->actionGeometry(a));
                if (!place.isEmpty())
                    out << Target{QStringLiteral("menu:") + action_name(a), place, {}};
            }
        }
    }
}

void add_menu_entries(QList<Target>& out)
{
    for (QMenu* menu : open_popups()) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                continue;
            const QRect place = seen_place(menu, menu->actionGeometry(a));
            if (!place.isEmpty())
                out << Target{QStringLiteral("action:") + action_name(a), place, {}};
        }
    }
}

void add_controls(QList<Target>& out)
{
    QWidget* window = working_window();
    if (!window)
        return;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !is_control(w))
            continue;
        QString name;
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            name = QStringLiteral("widget:") + w->objectName();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            if (const QString text = without_mnemonic(button->text()); !text.isEmpty())
                name = QStringLiteral("button:") + text;
        if (name.isEmpty())
            continue;
        const QRect place = seen_place(w);
        if (!place.isEmpty())
            out << Target{name, place, {}};
    }
}

void add_windows(QList<Target>& out)
{
    const QList<QWidget*> tops = plain_windows();
    for (QWidget* top : tops)
        out << Target{QStringLiteral("window:") + top->windowTitle(), top->frameGeometry(), {}};
    for (QWidget* top : tops) {
        for (QMdiArea* area : top->findChildren<QMdiArea*>()) {
            for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder)) {
                const QRect place = seen_place(sub);
                if (place.isEmpty())
                    continue;
                const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
                out << Target{QStringLiteral("window:") + title, place, {}};
            }
        }
    }
}

}  // namespace

QString target_text(const Target& target)
{
    QString text = QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(target.name)
                       .arg(target.place.x())
                       .arg(target.place.y())
                       .arg(target.place.width())
                       .arg(target.place.height());
    if (!target.more.isEmpty())
        text += QLatin1Char(' ') + target.more;
    return text;
}

QRect seen_place(const QWidget* widget, const QRect& local)
{
    if (!widget || !widget->isVisible())
        return {};
    // Walk up to the window, cutting by each parent's area and taking away
    // the siblings stacked over the way (later children lie on top).
    QRegion seen(local & widget->rect());
    const QWidget* w = widget;
    while (!seen.isEmpty() && !w->isWindow()) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            break;
        seen.translate(w->pos());
        seen &= parent->rect();
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i > 0 && i < siblings.size(); ++i) {
            const auto* over = qobject_cast<const QWidget*>(siblings[i]);
            if (over && !over->isWindow() && over->isVisible() &&
                !over->testAttribute(Qt::WA_TransparentForMouseEvents))
                seen -= over->geometry();
        }
        w = parent;
    }
    if (seen.isEmpty())
        return {};
    const QRect whole = seen.boundingRect();
    const QRect piece = seen.rectCount() == 1 ? whole : largest_piece(seen);
    return piece.translated(w->mapToGlobal(QPoint(0, 0)));
}

QRect seen_place(const QWidget* widget)
{
    return widget ? seen_place(widget, widget->rect()) : QRect();
}

QWidget* working_window()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && is_plain_window(active))
        return active;
    // No window is active (a display without a window manager): the main
    // window, where the program's work happens.
    const QList<QWidget*> tops = plain_windows();
    for (QWidget* top : tops)
        if (qobject_cast<QMainWindow*>(top))
            return top;
    return tops.isEmpty() ? nullptr : tops.last();
}

void add_target_source(const QString& key, const Source& source)
{
    if (!key.isEmpty() && source)
        sources().insert(key, source);
}

void add_state_part(const QString& key, const StatePart& part)
{
    if (!key.isEmpty() && part)
        parts().insert(key, part);
}

QStringList state_parts()
{
    QStringList texts;
    // A copy: a part may add another.
    const QMap<QString, StatePart> all = parts();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        texts << it.key() + QStringLiteral(": ") + it.value()();
    return texts;
}

QList<Target> collect()
{
    QList<Target> out;
    add_menu_titles(out);
    add_menu_entries(out);
    add_controls(out);
    add_windows(out);
    // A copy: a source may add another.
    const QList<Source> added = sources().values();
    for (const Source& source : added)
        out << source();
    return out;
}

QStringList visible_window_titles()
{
    QStringList titles;
    const QList<QWidget*> tops = plain_windows();
    for (QWidget* top : tops)
        titles << top->windowTitle();
    for (QWidget* top : tops)
        for (QMdiArea* area : top->findChildren<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
                if (sub->isVisible())
                    titles << (sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle());
    return titles;
}

QString active_window_title()
{
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (!active)
        return {};
    for (QMdiArea* area : active->findChildren<QMdiArea*>())
        if (QMdiSubWindow* sub = area->activeSubWindow(); sub && sub->isVisible())
            return active->windowTitle() + QStringLiteral(" / ") +
                   (sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle());
    return active->windowTitle();
}

QString modal_text()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return {};
    QString text;
    if (const auto* box = qobject_cast<const QMessageBox*>(modal))
        text = box->text();
    else if (const auto* input = qobject_cast<const QInputDialog*>(modal))
        text = input->labelText();
    else if (const auto* files = qobject_cast<const QFileDialog*>(modal))
        text = files->directory().absolutePath();
    else if (const auto* progress = qobject_cast<const QProgressDialog*>(modal))
        text = progress->labelText();
    return text.isEmpty() ? modal->windowTitle() : modal->windowTitle() + QStringLiteral(": ") + text;
}

QStringList open_menus()
{
    QStringList names;
    for (const QMenu* menu : open_popups())
        names << (menu->objectName().isEmpty() ? without_mnemonic(menu->title()) : menu->objectName());
    return names;
}

void register_verbs()
{
    script_verbs::add_verb(QStringLiteral("report targets"), [](const QStringList&, const QString&) {
        // What was asked for just before (a menu opened, a window shown) is
        // laid out and placed by now.
        QCoreApplication::sendPostedEvents();
        const QList<Target> targets = collect();
        for (const Target& t : targets)
            test_mode::log(QStringLiteral("target"), target_text(t));
        test_mode::log(QStringLiteral("targets"), QString::number(targets.size()));
    });
}

}  // namespace screen_targets
