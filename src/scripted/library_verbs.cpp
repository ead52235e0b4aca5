#include "scripted/library_verbs.h"

#include "app/main_window_host.h"
#include "platform/test_mode.h"
#include "scripted/script_verbs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <optional>

namespace scripted {

namespace {

// The wanted-covers window (library/ui/frm_needed.h), there is one at most.
QWidget* needed_window()
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("frm_needed"))
            return w;
    return nullptr;
}

// The frame of the window in the main window's window area, or nullptr.
QMdiSubWindow* frame_of(const QWidget& window)
{
    return qobject_cast<QMdiSubWindow*>(window.parentWidget());
}

// An item of the window's own menu bar, by its object name.
QAction* needed_menu_item(const QWidget& window, const QString& name)
{
    if (const auto* bar = window.findChild<QMenuBar*>(QStringLiteral("mnu_bar")))
        for (QAction* a : bar->findChildren<QAction*>())
            if (a->objectName() == name)
                return a;
    return nullptr;
}

template <class W>
QString text_of(const QWidget& window, const char* name)
{
    const W* w = window.findChild<W*>(QString::fromLatin1(name));
    return w ? w->text() : QString();
}

}  // namespace

void add_library_verbs()
{
    script_verbs::add_verb(QStringLiteral("grab-multi"), [](const QStringList&, const QString& command) {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() != QLatin1String("frm_multi") || !widget->isVisible())
                continue;
            QWidget* framed = qobject_cast<QMdiSubWindow*>(widget->parentWidget()) ? widget->parentWidget() : widget;
            framed->grab().save(command.section(QLatin1Char(' '), 1));
            // What the picture shows, for the test to read: the progress
            // and each line's title and status.
            QStringList shown{QStringLiteral("progress ") + QString::number(main_host().multi_progress())};
            for (int row = 1; const std::optional<QString> title = main_host().multi_row_title(row); ++row)
                shown << *title + QStringLiteral(": ") + main_host().multi_row_status(row).value_or(QString());
            test_mode::log(QStringLiteral("multi"), shown.join(QStringLiteral(" | ")));
            return;
        }
        test_mode::log(QStringLiteral("do"), QStringLiteral("grab-multi: there is no multi window"));
    });
    // "needed type txt_id TEXT" fills a box, "needed tick chk_exact 1" sets
    // a check box, "needed menu mnu_open" chooses a menu item of the
    // window, "needed report" writes its rows, status text, Compare caption
    // and the list's place to the test log, "needed grab FILE" saves a
    // picture of the window with its frame, "needed move X Y" moves the
    // frame to X, Y pixels of the window area as the user's drag of its
    // title bar ends, "needed place" writes the frame's place in pixels.
    script_verbs::add_verb(QStringLiteral("needed"), [](const QStringList& words, const QString& command) {
        QWidget* w = needed_window();
        const QString verb = words.value(1);
        if (!w) {
            test_mode::log(QStringLiteral("do"), QStringLiteral("needed: there is no wanted-covers window"));
            return;
        }
        if (verb == QLatin1String("type")) {
            if (auto* box = w->findChild<QLineEdit*>(words.value(2)))
                box->setText(command.section(QLatin1Char(' '), 3));
        } else if (verb == QLatin1String("tick")) {
            if (auto* box = w->findChild<QCheckBox*>(words.value(2)))
                box->setChecked(words.value(3) == QLatin1String("1"));
        } else if (verb == QLatin1String("menu")) {
            if (QAction* a = needed_menu_item(*w, words.value(2)))
                a->trigger();
        } else if (verb == QLatin1String("report")) {
            QStringList rows;
            auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lst_needed"));
            for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* it = list->topLevelItem(i);
                rows << it->text(0) + QLatin1Char('/') + it->text(1) + QLatin1Char('/') + it->text(2);
            }
            const QRect box = list ? list->geometry() : QRect();
            test_mode::log(QStringLiteral("needed"),
                           rows.join(QStringLiteral(" | ")) + QStringLiteral(" ; status=") +
                               text_of<QLabel>(*w, "StatusBar1_panel1") + QStringLiteral(" ; compare=") +
                               text_of<QPushButton>(*w, "cmd_compare") + QStringLiteral(" ; label=") +
                               text_of<QLabel>(*w, "lbl_loaded") +
                               QStringLiteral(" ; lst_needed=%1,%2 %3x%4")
                                   .arg(box.x())
                                   .arg(box.y())
                                   .arg(box.width())
                                   .arg(box.height()) +
                               QStringLiteral(" ; shown=") +
                               (frame_of(*w) && !frame_of(*w)->isHidden() ? "yes" : "no"));
        } else if (verb == QLatin1String("move")) {
            if (QWidget* frame = frame_of(*w))
                frame->move(words.value(2).toInt(), words.value(3).toInt());
        } else if (verb == QLatin1String("place")) {
            const QWidget* frame = frame_of(*w) ? frame_of(*w) : w;
            test_mode::log(QStringLiteral("needed-place"),
                           QStringLiteral("%1,%2 shown=%3")
                               .arg(frame->x())
                               .arg(frame->y())
                               .arg(frame->isHidden() ? QStringLiteral("no") : QStringLiteral("yes")));
        } else if (verb == QLatin1String("grab")) {
            QCoreApplication::processEvents();
            QWidget* shot = frame_of(*w) ? frame_of(*w) : w;
            shot->grab().save(command.section(QLatin1Char(' '), 2));
        } else {
            test_mode::log(QStringLiteral("do"), QStringLiteral("needed: unknown ") + verb);
        }
    });
}

}  // namespace scripted
