// Varevu, the hidden transfer program.

#include "access/console_prompter.h"
#include "access/deferred_window_prompter.h"
#include "access/varevu.h"
#include "net/transfer_stop.h"
#include "platform/test_mode.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <clocale>
#include <optional>

int main(int argc, char** argv)
{
    // Ended by the main program (a cancelled download): no half-written
    // file stays behind.
    net::end_on_sigterm();
    // The C library's locale from the environment, as a Qt application
    // object would set it; a transfer needs no application object, and only
    // the one window below makes one.
    std::setlocale(LC_ALL, "");
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // Its one message, "Upgrade Needed", is a window where a display is
    // there; everything else runs without one, and without a display the
    // message goes to the standard error stream (and the test log). The
    // scripted test mode answers it in every case. The window side is
    // loaded only when the message comes.
    const QByteArray platforms =
        test_mode::active() ? QByteArray() : varevu::window_platforms(QProcessEnvironment::systemEnvironment());
    ConsolePrompter console;
    std::optional<varevu::DeferredWindowPrompter> window;
    if (!platforms.isEmpty())
        window.emplace(argc, argv, platforms, console);
    if (!test_mode::active())
        set_prompter(window ? static_cast<Prompter*>(&*window) : &console);
    const int code = varevu::access_main(args);
    set_prompter(nullptr);
    return code;
}
