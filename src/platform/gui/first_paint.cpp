/*
 * Hangs an event filter on the widget's window, lets the first expose event that finds it exposed
 * run its course, then calls the function and disposes of itself. Without a widget or a created
 * window the function is dropped uncalled.
 */
#include "platform/gui/first_paint.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWindow* window, std::function<void()> done) : QObject(window), m_done(std::move(done))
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
        // The widgets are painted while the window handles the event: the
        // function runs after that, not before.
        static_cast<QObject*>(window)->event(event);
        // Held locally because done may destroy the window, and this child object with it.
        const std::function<void()> done = std::move(m_done);
        deleteLater();
        if (done)
            done();
        // The window has handled the event above; false would deliver it again.
        return true;
    }

private:
    std::function<void()> m_done;
};

}  // namespace

void when_first_painted(QWidget* window, std::function<void()> done)
{
    if (QWindow* handle = window ? window->windowHandle() : nullptr)
        new FirstPaintWatch(handle, std::move(done));
}
