// The start-up benchmark's peer: the least a Qt Widgets program does to put a
// window on the screen. One 1024 x 768 QMainWindow, shown, and the program
// quits at the first turn of its event loop.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
