#include "scripted/main_window_verbs.h"

#include "app/language.h"
#include "mainwindow/frm_language.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/side_pane_controls.h"
#include "platform/gui/screen_reach.h"
#include "platform/gui/text_widths.h"
#include "platform/gui/window_settle.h"
#include "platform/test_mode.h"
#include "scripted/screen_targets.h"
#include "scripted/script_verbs.h"
#include "scripted/widget_verbs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <utility>

namespace scripted {
namespace {

// The place of the main window's part of that name on the screen, in
// pixels, "hidden", or "none" when the window has no such part.
QString place(const QWidget& window, const char* name)
{
    const auto* part = window.findChild<QWidget*>(QString::fromLatin1(name));
    if (!part)
        return QStringLiteral("none");
    if (part->isHidden())
        return QStringLiteral("hidden");
    const QPoint at = part->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1,%2,%3x%4").arg(at.x()).arg(at.y()).arg(part->width()).arg(part->height());
}

// The main window's area of child windows.
QMdiArea* mdi_of(const QWidget& w)
{
    return w.findChild<QMdiArea*>(QStringLiteral("mdi"));
}

// The child windows, in the order they were made.
QList<QMdiSubWindow*> child_windows(const QWidget& w)
{
    const QMdiArea* mdi = mdi_of(w);
    return mdi ? mdi->subWindowList(QMdiArea::CreationOrder) : QList<QMdiSubWindow*>();
}

QMenuBar* menu_bar(QWidget& w)
{
    auto* main = qobject_cast<QMainWindow*>(&w);
    return main ? main->menuBar() : nullptr;
}

// The titles of the menu bar.
QList<QAction*> menu_bar_actions(QWidget& w)
{
    const QMenuBar* bar = menu_bar(w);
    return bar ? bar->actions() : QList<QAction*>();
}

// A menu of the menu bar or one of its submenus, by its object name (a
// child window's own menu bar may have menus of the same names).
QMenu* menu_named(QWidget& w, const QString& name)
{
    const QMenuBar* bar = menu_bar(w);
    return bar ? bar->findChild<QMenu*>(name) : nullptr;
}

// A part of the side pane, by its object name (a child window may have
// parts of the same names).
template <class W>
W* side_pane_part(const QWidget& w, const char* name)
{
    const auto* pane = w.findChild<QWidget*>(QStringLiteral("picDLBar"));
    return pane ? pane->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

QTreeWidget* list_of(const QWidget& w, const char* name)
{
    return w.findChild<QTreeWidget*>(QString::fromLatin1(name));
}

// The status bar's panel and the message it shows over it.
QString status_panel_text(QWidget& w)
{
    auto* main = qobject_cast<QMainWindow*>(&w);
    const auto* panel =
        main ? main->statusBar()->findChild<QLabel*>(QStringLiteral("status_panel"), Qt::FindDirectChildrenOnly)
             : nullptr;
    return panel ? panel->text() : QString();
}

QString status_message(QWidget& w)
{
    auto* main = qobject_cast<QMainWindow*>(&w);
    return main ? main->statusBar()->currentMessage() : QString();
}

// The verbs that read the main window's own state take the window itself
// (mainwindow/frm_main.h).
using WindowRun = std::function<void(frm_main& w, const QStringList& words, const QString& command)>;

void add_window_verb(const QString& name, const WindowRun& run)
{
    script_verbs::add_verb(name, [name, run](const QStringList& words, const QString& command) {
        if (auto* w = qobject_cast<frm_main*>(program_window()))
            run(*w, words, command);
        else
            test_mode::log("do", name + ": there is no main window");
    });
}

// The main window's client area, below the menu bar.
QWidget* client_of(const QWidget& w)
{
    return w.findChild<QWidget*>(QStringLiteral("client"));
}

}  // namespace

void add_main_window_verbs()
{
    add_window_verb("menu", [](frm_main& w, const QStringList& words, const QString&) {
        if (QAction* a = w.item(words.value(1), words.value(2, "-1").toInt()))
            a->trigger();
    });
    // "language-chooser" shows the chooser a user without a stored language
    // meets at start (the scripted mode answers it without a window): over
    // the listed languages, modal until its "Set Language" is pressed.
    add_window_verb("language-chooser", [](frm_main& w, const QStringList&, const QString&) {
        frm_language chooser(language_names, &w);
        chooser.exec();
    });
    // "report titles" writes the catalogue list's titles to the test log.
    add_window_verb("report titles", [](frm_main& w, const QStringList&, const QString&) {
        test_mode::log("titles", w.lst_covers()->titles().join(" | "));
    });
    // "report files" writes the file face's folder and the files its list
    // shows.
    add_window_verb("report files", [](frm_main& w, const QStringList&, const QString&) {
        QStringList names;
        for (int i = 0; i < w.File1()->count(); ++i)
            names << w.File1()->item(i)->text();
        test_mode::log("files", w.File1()->path() + " : " + names.join(" | "));
    });
    add_window_verb("report panes", [](frm_main& w, const QStringList&, const QString&) {
        const PaneSizes p = w.pane_sizes();
        // Where the log and assets lists end, in pixels from the client
        // area's top: at the client area's height when they reach its
        // bottom edge.
        const auto bottom_in_client = [&w](const QWidget* c) {
            return c->mapTo(client_of(w), QPoint(0, c->height())).y();
        };
        test_mode::log("panes", QString("logs_left=%1 preview_left=%2 assets_left=%3 bottom_height=%4 "
                                        "dlbar_width=%5 side_pane=%6 logs_bottom_px=%7 assets_bottom_px=%8 "
                                        "client_bottom_px=%9")
                                    .arg(p.logs_left)
                                    .arg(p.preview_left)
                                    .arg(p.assets_left)
                                    .arg(p.bottom_height)
                                    .arg(p.dlbar_width)
                                    .arg(w.picDLBar()->isHidden() ? "hidden" : "shown")
                                    .arg(bottom_in_client(w.lst_error()))
                                    .arg(bottom_in_client(w.lst_assets()))
                                    .arg(client_of(w)->height()));
    });
    add_window_verb("report preview", [](frm_main& w, const QStringList&, const QString&) {
        // The picture by its own size, and the size it was decoded at.
        const QRect box = w.pic_cover_preview()->geometry();
        const QSize picture = w.preview_picture_size();
        const QPixmap shown = w.img_preview()->pixmap();
        test_mode::log("preview", QString("pane=%1x%2 box=%3,%4 %5x%6 picture=%7x%8 decoded=%9x%10 titles=%11")
                                      .arg(w.pic_preview()->width())
                                      .arg(w.pic_preview()->height())
                                      .arg(box.left())
                                      .arg(box.top())
                                      .arg(box.width())
                                      .arg(box.height())
                                      .arg(picture.width())
                                      .arg(picture.height())
                                      .arg(shown.width())
                                      .arg(shown.height())
                                      .arg(w.lst_covers()->count()));
    });
    add_program_verb("report count", [](QWidget& w, const QStringList&, const QString&) {
        // Painted as it would be now, the new text laid out.
        QCoreApplication::sendPostedEvents();
        auto* count = side_pane_part<QLabel>(w, "lbl_count");
        if (!count)
            return;
        count->repaint();
        test_mode::log("count", count->text() + " | painted=" + count->property(k_painted_text).toString() + " | " +
                                    (count->isVisible() ? "shown" : "hidden"));
    });
    add_program_verb("report section", [](QWidget& w, const QStringList&, const QString&) {
        QStringList shown;
        if (const auto* search = side_pane_part<QLineEdit>(w, "txt_search"); search && search->isVisibleTo(&w))
            shown << search->text();
        if (const auto* letter = side_pane_part<QComboBox>(w, "cmb_letter"); letter && letter->isVisibleTo(&w))
            shown << "section " + letter->currentText();
        test_mode::log("section", shown.join(" over "));
    });
    add_program_verb("grab-menu", [](QWidget& w, const QStringList& words, const QString& command) {
        QMenu* m = menu_named(w, words.value(1));
        const QString file = command.section(' ', 2);
        if (!m || file.isEmpty()) {
            test_mode::log("do", "grab-menu: no menu or no file named");
            return;
        }
        // A hidden menu title opens nothing: the picture then shows its
        // absence.
        menu_bar(w)->setActiveAction(m->menuAction());
        // The window system shows and paints the drop-down in its own time.
        QEventLoop wait;
        QTimer::singleShot(600, &wait, &QEventLoop::quit);
        wait.exec();
        if (QScreen* screen = w.screen())
            screen->grabWindow(0).save(file);
        m->hide();
        menu_bar(w)->setActiveAction(nullptr);
    });
    add_program_verb("resize", [](QWidget& w, const QStringList& words, const QString&) {
        // The window leaves its maximised state, as when a user restores it
        // and drags its frame.
        const QSize wanted(words.value(1).toInt(), words.value(2).toInt());
        w.showNormal();
        w.resize(wanted);
        // A window manager restores the window and then sizes it, each in
        // its own time, and may move it as it does: the script goes on (and
        // a test reads where things are on the screen) once both are done.
        // A window that cannot be as small as asked (its menu bar, its
        // layout) stops at the least size it can have.
        if (!await_settled_normal_window(w, QLayout::closestAcceptableSize(&w, wanted)))
            test_mode::log("resize", "the window manager gave no frame of that size: " + frame_and_area(w));
        QApplication::processEvents();
    });
    add_program_verb("move", [](QWidget& w, const QStringList& words, const QString&) {
        w.showNormal();
        w.move(words.value(1).toInt(), words.value(2).toInt());
        QApplication::processEvents();
    });
    add_program_verb("restore", [](QWidget& w, const QStringList&, const QString&) {
        w.showNormal();
        if (!await_settled_normal_window(w))
            test_mode::log("restore", "the window manager gave no restored frame: " + frame_and_area(w));
    });
    add_program_verb("report frame", [](QWidget& w, const QStringList&, const QString&) {
        test_mode::log("frame", QString(w.isMaximized() ? "maximised" : "normal") + " | " + frame_and_area(w));
    });
    add_program_verb("report windows", [](QWidget& w, const QStringList&, const QString&) {
        QStringList captions;
        for (QMdiSubWindow* sub : child_windows(w))
            if (!sub->isHidden() && sub->widget())
                captions << sub->widget()->windowTitle();
        test_mode::log("windows", captions.join(" | "));
    });
    add_program_verb("report child-places", [](QWidget& w, const QStringList&, const QString&) {
        const auto place = [](const QWidget* c) {
            const QPoint at = c->mapToGlobal(QPoint(0, 0));
            return QString("%1,%2,%3x%4").arg(at.x()).arg(at.y()).arg(c->width()).arg(c->height());
        };
        for (QMdiSubWindow* sub : child_windows(w)) {
            if (sub->isHidden() || !sub->widget())
                continue;
            const QString state = sub->isMinimized() ? "minimised" : sub->isMaximized() ? "maximised" : "normal";
            QString line = QString("%1 | %2 | frame=%3").arg(sub->widget()->windowTitle(), state, place(sub));
            if (const QWidget* back = sub->widget()->findChild<QWidget*>("Back"))
                line += " back=" + place(back);
            if (const QWidget* paint = sub->widget()->findChild<QWidget*>("PaintArea"))
                line += " paint=" + place(paint);
            // The title bar's maximise and minimise buttons, as the frame
            // lays them out (a border of 4 round the title bar).
            QStyleOptionTitleBar bar;
            bar.initFrom(sub);
            bar.titleBarFlags = sub->windowFlags();
            bar.titleBarState = static_cast<int>(sub->windowState().toInt());
            bar.subControls = QStyle::SC_All;
            const int border = 4;
            const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub);
            bar.rect = QRect(border, border, sub->width() - 2 * border, height - border);
            for (const auto& [name, control] :
                 {std::pair{"max", QStyle::SC_TitleBarMaxButton}, std::pair{"min", QStyle::SC_TitleBarMinButton}}) {
                const QRect button = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, control, sub);
                const QPoint at = sub->mapToGlobal(button.topLeft());
                line += QString(" %1=%2,%3,%4x%5")
                            .arg(name)
                            .arg(at.x())
                            .arg(at.y())
                            .arg(button.width())
                            .arg(button.height());
            }
            test_mode::log("child-place", line);
        }
        const QMdiArea* mdi = mdi_of(w);
        if (!mdi)
            return;
        const QPoint area = mdi->viewport()->mapToGlobal(QPoint(0, 0));
        test_mode::log("child-area", QString("%1,%2,%3x%4")
                                         .arg(area.x())
                                         .arg(area.y())
                                         .arg(mdi->viewport()->width())
                                         .arg(mdi->viewport()->height()));
    });
    add_program_verb("await-child", [](QWidget& w, const QStringList& words, const QString&) {
        const QPointer<QWidget> self(&w);
        bool given = false;
        const int seconds = words.value(2).toInt(&given);
        const bool minimised = words.value(1) == "minimised";
        const auto reached = [&] {
            const QMdiArea* mdi = self ? mdi_of(*self) : nullptr;
            if (!mdi)
                return false;
            if (minimised) {
                for (const QMdiSubWindow* sub : mdi->subWindowList())
                    if (!sub->isHidden() && !sub->isMinimized())
                        return false;
                return true;
            }
            const QMdiSubWindow* sub = mdi->activeSubWindow();
            return sub && sub->isMaximized();
        };
        const QDeadlineTimer deadline(given && seconds > 0 ? seconds * 1000 : 60000);
        QTimer wake;
        wake.start(200);
        while (self && !reached() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        test_mode::log("await-child", (reached() ? QString() : QString("timeout ")) + words.value(1));
    });
    add_program_verb("report menus", [](QWidget& w, const QStringList&, const QString&) {
        QStringList shown;
        for (QAction* a : menu_bar_actions(w))
            if (a->isVisible())
                shown << a->objectName();
        test_mode::log("menus", shown.join(' '));
    });
    add_program_verb("report state", [](QWidget& w, const QStringList&, const QString&) {
        // What a command asked for (a window shown, a text set) is laid out
        // and painted by now.
        QCoreApplication::sendPostedEvents();
        QStringList titles;
        for (QAction* a : menu_bar_actions(w))
            if (a->isVisible())
                titles << a->objectName();
        // The ticks of the menus' entries (View > Assets ...), which a
        // user sees once the menu is open.
        QStringList checked;
        for (QAction* a : w.findChildren<QAction*>())
            if (a->isCheckable() && a->isChecked() && a->isVisible() && !a->objectName().isEmpty())
                checked << a->objectName();
        checked.sort();
        QString last_log;
        const QTreeWidget* errors = list_of(w, "lst_error");
        if (const int rows = errors ? errors->topLevelItemCount() : 0; rows > 0) {
            const QTreeWidgetItem* row = errors->topLevelItem(rows - 1);
            last_log = row->text(0) + ' ' + row->text(1);
        }
        QString status = status_panel_text(w);
        if (const QString message = status_message(w); !message.isEmpty())
            status += " / " + message;
        const QTreeWidget* assets = list_of(w, "lst_assets");
        const QString modal = screen_targets::modal_text();
        const QStringList menus = screen_targets::open_menus();
        QStringList parts = {
            "windows: " + screen_targets::visible_window_titles().join(", "),
            "active: " + screen_targets::active_window_title(),
            "modal: " + (modal.isEmpty() ? QString("none") : modal),
            "menu: " + (menus.isEmpty() ? QString("none") : menus.join(" > ")),
            "status: " + status,
            "log: " + last_log,
            "menus: " + titles.join(' '),
            "checked: " + checked.join(' '),
            "assets: " + QString::number(assets ? assets->topLevelItemCount() : 0),
        };
        parts << screen_targets::state_parts();
        test_mode::log("state", parts.join(" | "));
    });
    add_program_verb("report assets", [](QWidget& w, const QStringList&, const QString&) {
        QStringList rows;
        const QTreeWidget* assets = list_of(w, "lst_assets");
        for (int i = 0; assets && i < assets->topLevelItemCount(); ++i)
            rows << assets->topLevelItem(i)->text(0) + "/" + assets->topLevelItem(i)->text(1);
        test_mode::log("assets", rows.join(" | "));
    });
    add_program_verb("report items", [](QWidget& w, const QStringList& words, const QString&) {
        QMenu* m = menu_named(w, words.value(2));
        if (!m) {
            test_mode::log("do", "report items: no menu " + words.value(2));
            return;
        }
        // What the menu sets as it opens.
        emit m->aboutToShow();
        QStringList shown;
        // The items of its submenus count as its own.
        const std::function<void(const QMenu*)> walk = [&shown, &walk](const QMenu* menu) {
            for (const QAction* a : menu->actions()) {
                if (a->menu())
                    walk(a->menu());
                if (a->objectName().isEmpty())
                    continue;
                QString state = a->objectName() + (a->isVisible() ? "=shown" : "=hidden");
                if (!a->isEnabled())
                    state += ",disabled";
                if (a->isChecked())
                    state += ",checked";
                shown << state;
            }
        };
        walk(m);
        test_mode::log("items", words.value(2) + " " + shown.join(' '));
    });
    add_program_verb("close-window", [](QWidget& w, const QStringList&, const QString& command) {
        const QString caption = command.section(' ', 1);
        for (QMdiSubWindow* sub : child_windows(w)) {
            if (sub->widget() && sub->widget()->windowTitle() == caption) {
                sub->close();
                return;
            }
        }
        test_mode::log("do", "close-window: no window " + caption);
    });
    add_program_verb("window-menu", [](QWidget& w, const QStringList&, const QString& command) {
        const QString caption = command.section(' ', 1);
        QMenu* menu = menu_named(w, QStringLiteral("mnu_window"));
        if (!menu) {
            test_mode::log("do", "window-menu: no item " + caption);
            return;
        }
        emit menu->aboutToShow();
        QAction* widened = nullptr;
        for (QAction* a : menu->actions()) {
            if (!a->property("child_window").toBool() || a->isSeparator())
                continue;
            const QString listed = a->text().section(' ', 1);
            if (listed == caption) {
                a->trigger();
                return;
            }
            if (!widened && listed.startsWith(caption + " - "))
                widened = a;
        }
        if (widened) {
            widened->trigger();
            return;
        }
        test_mode::log("do", "window-menu: no item " + caption);
    });
    script_verbs::add_verb(QStringLiteral("await-size"), [](const QStringList& words, const QString&) {
        const QPointer<QWidget> self = program_window();
        if (!self)
            return;
        const bool maximised = words.value(1) == QLatin1String("maximised");
        const QSize wanted(words.value(1).toInt(), words.value(2).toInt());
        const auto reached = [&] {
            if (!maximised)
                return self->size() == wanted;
            return self->screen() && self->frameGeometry().size() == self->screen()->availableGeometry().size();
        };
        // Woken by every event; the clock only ends a wait that never comes.
        const QDeadlineTimer deadline(60000);
        QTimer wake;
        wake.start(500);
        while (self && !reached() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!self)
            return;
        const QString now = QStringLiteral("%1x%2").arg(self->width()).arg(self->height());
        test_mode::log(QStringLiteral("await-size"), reached() ? now : QStringLiteral("timeout at ") + now);
    });
    script_verbs::add_verb(QStringLiteral("report places"), [](const QStringList&, const QString&) {
        const QWidget* w = program_window();
        if (!w)
            return;
        test_mode::log(QStringLiteral("places"),
                       QStringLiteral("window=%1 side=%2 cover=%3 bottom=%4 logs=%5 preview=%6 assets=%7")
                           .arg(place(*w, "client"), place(*w, "picDLBar"), place(*w, "mdi"), place(*w, "pic_bottom"),
                                place(*w, "pic_logs"), place(*w, "pic_preview"), place(*w, "pic_assets")));
    });
    script_verbs::add_verb(QStringLiteral("report log"), [](const QStringList&, const QString&) {
        const QWidget* w = program_window();
        auto* list = w ? w->findChild<QTreeWidget*>(QStringLiteral("lst_error")) : nullptr;
        if (!list)
            return;
        const int rows = list->topLevelItemCount();
        const QRect last = rows > 0 ? list->visualItemRect(list->topLevelItem(rows - 1)) : QRect();
        test_mode::log(QStringLiteral("log-pane"),
                       QStringLiteral("rows=%1 last=%2,%3,%4x%5 viewport=%6x%7 hbar=%8")
                           .arg(rows)
                           .arg(last.left())
                           .arg(last.top())
                           .arg(last.width())
                           .arg(last.height())
                           .arg(list->viewport()->width())
                           .arg(list->viewport()->height())
                           .arg(list->horizontalScrollBar()->isVisible() ? "shown" : "hidden"));
    });
}

}  // namespace scripted
