// Jacketeer, the main program.

#include "platform/gui/gui_seams.h"

#include <QApplication>
#include <QLabel>

// Shows a single label as its window and returns the event loop's exit code.
int main(int argc, char** argv)
{
    // Qt requires this object before any widget is constructed.
    QApplication app(argc, argv);
    QApplication::setApplicationName("Jacketeer");
    install_gui_seams();
    QLabel window(QStringLiteral("Jacketeer 4.0.0"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
