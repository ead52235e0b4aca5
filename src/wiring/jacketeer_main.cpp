// Jacketeer, the main program.

#include "platform/gui/program_style.h"
#include "platform/test_mode.h"
#include "scripted/faults/fault_switches.h"
#include "scripted/scripted_mode.h"
#include "wiring/start_program.h"
#include "wiring/start_warmup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    scripted::take_fault_switches();
    const FontConfigAhead fonts;
    QApplication app(argc, argv);
    QApplication::setStyle(new ProgramStyle);
    const StartWarmUp warm_up(fonts);
    QApplication::setApplicationName("Jacketeer");
    // No display name of its own: Qt appends a set display name to every
    // window title on X11 and Wayland ("Jacketeer 4.0.0 — Jacketeer"). The
    // display name falls back to the application name, and the desktop
    // learns the program's name and icon from its launcher, which this names.
    QApplication::setDesktopFileName("jacketeer");
    // The program's icon is given to its windows once the main window is on
    // the screen (start_program).
    QApplication::setQuitOnLastWindowClosed(false);
    // The test script's commands, once the main window's start-up is
    // complete. No person watches a scripted run: the script answers the
    // language question, and the test log learns what the start cost.
    StartChoices choices;
    if (test_mode::active()) {
        scripted::start();
        choices.language_window = false;
        choices.trace_to_test_log = true;
    }
    if (!start_program(command_line_text(QApplication::arguments()), choices))
        return 0;
    return app.exec();
}
