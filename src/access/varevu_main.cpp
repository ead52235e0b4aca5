// Varevu, the hidden transfer program.

#include "access/console_prompter.h"
#include "access/varevu.h"
#include "platform/test_mode.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Varevu has no window toolkit: outside the scripted test mode its one
    // message goes to the standard error stream.
    // TODO: show the message in a window when a display is there.
    ConsolePrompter console;
    if (!test_mode::active())
        set_prompter(&console);
    const int code = varevu::access_main(QCoreApplication::arguments().mid(1));
    set_prompter(nullptr);
    return code;
}
