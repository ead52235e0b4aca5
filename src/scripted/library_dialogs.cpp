#include "scripted/library_dialogs.h"

#include "library/ui/frm_list.h"
#include "library/ui/frm_search.h"
#include "library/ui/frm_stats.h"
#include "platform/gui/screen_reach.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/gui/text_widths.h"
#include "platform/test_mode.h"
#include "scripted/window_clicks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <optional>

namespace scripted {

namespace {

// Until the window manager shows the window (and half a second more, for
// its frame and first paint), for the script's look at it.
void wait_until_exposed(QWidget& window)
{
    const QDeadlineTimer deadline(10000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    const QDeadlineTimer settle(500);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void log_history_viewer(const frm_list& window)
{
    const QRect box = window.txt_readme()->geometry();
    test_mode::log(QStringLiteral("history-viewer"),
                   window.windowTitle() + QStringLiteral(" | txt_readme ") +
                       QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()) +
                       QStringLiteral(" | ") + window.cmd_clear()->text() + QStringLiteral(" | ") +
                       window.cmd_close()->text() + QStringLiteral(" | ") + window.txt_readme()->toPlainText());
}

// "history_viewer:" grab FILE, report widths STEP, clear, close.
void answer_history_viewer(frm_list& window)
{
    log_history_viewer(window);
    while (const std::optional<QString> answer = test_mode::next_answer(QStringLiteral("history_viewer"))) {
        const QString command = answer->trimmed();
        if (command.startsWith(QLatin1String("grab "))) {
            QCoreApplication::processEvents();
            window.grab().save(command.mid(5).trimmed());
        } else if (command.startsWith(QLatin1String("report widths "))) {
            // The text-width walk of the shown window.
            QCoreApplication::processEvents();
            report_text_widths(command.mid(14).trimmed());
        } else if (command == QLatin1String("clear")) {
            press_in(window, QStringLiteral("cmd_clear"));
            log_history_viewer(window);
        } else {
            break;
        }
    }
    press_in(window, QStringLiteral("cmd_close"));
}

// "search:" text T, type T, grab FILE, grab screen FILE, move X Y (as a
// user drags the window by its title bar, past the screen's edge as well),
// report place (its frame and the screen's work area), search, close.
void answer_search(frm_search& window)
{
    while (const std::optional<QString> answer = test_mode::next_answer(QStringLiteral("search"))) {
        const QString command = answer->trimmed();
        if (command.startsWith(QLatin1String("grab screen "))) {
            // The whole screen as the window system shows it, the window
            // in its place.
            wait_until_exposed(window);
            if (QScreen* shown = window.screen())
                shown->grabWindow(0).save(command.section(' ', 2));
        } else if (command.startsWith(QLatin1String("grab "))) {
            QCoreApplication::processEvents();
            window.grab().save(command.mid(5).trimmed());
        } else if (command.startsWith(QLatin1String("text "))) {
            window.txt_search()->setText(command.mid(5));
        } else if (command.startsWith(QLatin1String("type "))) {
            const int index = window.cmb_search_type()->findText(command.mid(5).trimmed());
            if (index >= 0)
                window.cmb_search_type()->setCurrentIndex(index);
        } else if (command.startsWith(QLatin1String("move "))) {
            wait_until_exposed(window);
            window.move(command.section(' ', 1, 1).toInt(), command.section(' ', 2, 2).toInt());
            wait_until_exposed(window);
        } else if (command == QLatin1String("report place")) {
            wait_until_exposed(window);
            test_mode::log(QStringLiteral("search-place"), frame_and_area(window));
        } else if (command == QLatin1String("search")) {
            press_in(window, QStringLiteral("cmd_search"));
            return;
        } else {
            break;
        }
    }
    press_in(window, QStringLiteral("cmd_close"));
}

// "usage_stats:" grab FILE, report widths STEP, close.
void answer_usage_stats(frm_stats& window)
{
    test_mode::log(QStringLiteral("usage-stats"), window.shown_state());
    while (const std::optional<QString> answer = test_mode::next_answer(QStringLiteral("usage_stats"))) {
        const QString command = answer->trimmed();
        // "report widths STEP": the text-width walk of the shown window.
        if (command.startsWith(QLatin1String("report widths "))) {
            QCoreApplication::processEvents();
            report_text_widths(command.mid(14).trimmed());
            continue;
        }
        if (!command.startsWith(QLatin1String("grab ")))
            break;
        QCoreApplication::processEvents();
        window.grab().save(command.mid(5).trimmed());
    }
    press_in(window, QStringLiteral("cmd_close"));
}

}  // namespace

void add_library_dialogs()
{
    scripted_dialogs::install_for<frm_list>(QStringLiteral("history_viewer"), answer_history_viewer);
    scripted_dialogs::install_for<frm_search>(QStringLiteral("search"), answer_search);
    scripted_dialogs::install_for<frm_stats>(QStringLiteral("usage_stats"), answer_usage_stats);
}

}  // namespace scripted
