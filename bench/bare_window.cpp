// The start-up benchmark's peer: the least a Qt Widgets program does to put a
// window on the screen. One 1024 x 768 QMainWindow, shown, and the program
// quits at the first turn of its event loop.
//
// "bare_window --painted FILE" stays instead until the window's first
// exposure has been painted, appends "painted: bare_window" to FILE and
// quits: the peer of jacketeer's "painted: frm_main" test-log line, told the
// same way (the window system's first expose event handled whole, then the
// line).

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

namespace {

class FirstPaintReport : public QObject {
public:
    FirstPaintReport(QWindow* window, QString file) : QObject(window), m_file(std::move(file))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || !window->isExposed())
            return false;
        window->removeEventFilter(this);
        // The window paints itself while it handles the event.
        static_cast<QObject*>(window)->event(event);
        QFile log(m_file);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write("painted: bare_window\n");
        log.close();
        QCoreApplication::quit();
        return true;
    }

private:
    QString m_file;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const qsizetype painted = args.indexOf(QStringLiteral("--painted"));
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    if (painted > 0 && painted + 1 < args.size())
        new FirstPaintReport(window.windowHandle(), args.at(painted + 1));
    else
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
