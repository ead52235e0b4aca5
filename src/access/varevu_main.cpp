// Varevu, the hidden transfer program.

#include "access/console_prompter.h"
#include "access/varevu.h"
#include "net/transfer_stop.h"
#include "platform/gui/gui_seams.h"
#include "platform/test_mode.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcessEnvironment>

#include <memory>

int main(int argc, char** argv)
{
    // Ended by the main program (a cancelled download): no half-written
    // file stays behind.
    net::end_on_sigterm();
    // Its one message, "Upgrade Needed", is a window where a display is
    // there; everything else runs without one, and without a display the
    // message goes to the standard error stream (and the test log). The
    // scripted test mode answers it in every case.
    const QByteArray platforms = test_mode::active()
                                     ? QByteArray()
                                     : varevu::window_platforms(QProcessEnvironment::systemEnvironment());
    std::unique_ptr<QCoreApplication> app;
    if (!platforms.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platforms);
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("Varevu"));
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    WidgetPrompter window;
    ConsolePrompter console;
    if (!test_mode::active()) {
        const bool shown = !platforms.isEmpty() && !varevu::draws_off_screen(QApplication::platformName());
        set_prompter(shown ? static_cast<Prompter*>(&window) : &console);
    }
    const int code = varevu::access_main(QCoreApplication::arguments().mid(1));
    set_prompter(nullptr);
    return code;
}
