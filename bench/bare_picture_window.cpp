// The editor's peak memory figure's peer: the least a Qt Widgets program
// does to hold a picture file beside a window. "bare_picture_window FILE"
// decodes FILE through a QImageReader on the file (as 32-bit RGB, what the
// JPEG reader gives and the image window holds), keeps that one QImage,
// shows one 1024 x 768 QMainWindow and quits at the first turn of its event
// loop. It ends with 1 when the file gave no picture, so a figure never
// compares a window without one.

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_picture_window FILE\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage picture = reader.read();
    if (picture.isNull()) {
        std::fprintf(stderr, "bare_picture_window: %s\n", qPrintable(reader.errorString()));
        return 1;
    }
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int status = QApplication::exec();
    // The picture is held to the end.
    std::printf("picture: %d x %d\n", picture.width(), picture.height());
    return status;
}
