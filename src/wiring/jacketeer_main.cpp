// Jacketeer, the main program.

#include "wiring/start_program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Jacketeer");
    QApplication::setApplicationDisplayName("Jacketeer");
    QApplication::setQuitOnLastWindowClosed(false);
    if (!start_program(command_line_text(QApplication::arguments())))
        return 0;
    return app.exec();
}
