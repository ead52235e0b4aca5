/*
 * Installs callbacks under the names "splash" and "scan" that picture those windows and write to
 * the test log. The script's answers are taken when a callback runs, not when it is installed, and
 * without an answer that look is skipped. Queued events are handled first, user input excluded, so
 * that the window is up to date when it is looked at.
 */
#include "scripted/start_windows.h"

#include "platform/gui/scripted_dialogs.h"
#include "platform/gui/text_widths.h"
#include "platform/test_mode.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace scripted {

void add_splash_look()
{
    // A picture of the whole screen with the splash on it, and where it
    // stood.
    scripted_dialogs::install(QStringLiteral("splash"), [](QWidget& splash) {
        const std::optional<QString> file = test_mode::next_answer(QStringLiteral("splash_grab"));
        if (!file)
            return;
        // A screen grab holds only what the window system shows, so this waits for the splash to
        // be exposed, but goes on after 3 seconds regardless. windowHandle() is null until the
        // native window exists.
        QDeadlineTimer deadline(3000);
        while (!(splash.windowHandle() && splash.windowHandle()->isExposed()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QScreen* shown_on = splash.screen();
        const QRect area = shown_on->availableGeometry();
        // A 400x300 splash at 100,50 on a screen with 1920x1040 available from 0,0 logs "100,50
        // 400x300 on 0,0 1920x1040".
        test_mode::log(QStringLiteral("splash"), QStringLiteral("%1,%2 %3x%4 on %5,%6 %7x%8")
                                                     .arg(splash.x())
                                                     .arg(splash.y())
                                                     .arg(splash.width())
                                                     .arg(splash.height())
                                                     .arg(area.x())
                                                     .arg(area.y())
                                                     .arg(area.width())
                                                     .arg(area.height()));
        shown_on->grabWindow(0).save(file->trimmed());
    });
}

void add_scan_look()
{
    scripted_dialogs::install(QStringLiteral("scan"), [](QWidget& scan) {
        // A walk of its texts (text_widths.h).
        if (const std::optional<QString> step = test_mode::next_answer(QStringLiteral("scan_widths"))) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            report_text_widths(step->trimmed());
        }
        const std::optional<QString> file = test_mode::next_answer(QStringLiteral("scan_grab"));
        if (!file)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // grab() renders the widget itself rather than the screen, so no wait for exposure is
        // needed here.
        if (!scan.grab().save(file->trimmed()))
            test_mode::log(QStringLiteral("scan"), QStringLiteral("grab: cannot save ") + file->trimmed());
    });
}

}  // namespace scripted
