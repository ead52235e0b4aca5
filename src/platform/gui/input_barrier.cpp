#include "platform/gui/input_barrier.h"

#include "platform/gui/property_notice.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>

namespace {

class BarrierWatch final : public QAbstractNativeEventFilter {
public:
    explicit BarrierWatch(xcb_connection_t* connection) : m_connection(connection)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        m_window = xcb_generate_id(connection);
        // A window of our own, never shown, that only reports changes of its
        // properties: the root window's event mask is Qt's to set.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        static constexpr char name[] = "_JK_INPUT_BARRIER";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        m_atom = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
    }

    bool usable() const { return m_atom != XCB_ATOM_NONE; }

    // Sends one barrier; true once its notice has come back.
    bool pass(int timeout_ms)
    {
        const std::uint32_t number = ++m_sent;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_atom, XCB_ATOM_CARDINAL, 32, 1, &number);
        xcb_flush(m_connection);
        if (m_seen < m_sent) {
            QEventLoop loop;
            m_arrived = [&loop, this] {
                if (m_seen >= m_sent)
                    loop.quit();
            };
            QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
            loop.exec();
            m_arrived = nullptr;
        }
        return m_seen >= m_sent;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const xcb_property_notify_event_t* notice = property_notice_for(type, message, m_window);
        if (!notice || notice->atom != m_atom)
            return false;
        // One notice for each barrier sent, in order: one that timed out is
        // counted when it comes.
        ++m_seen;
        if (m_arrived)
            m_arrived();
        return true;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_atom = XCB_ATOM_NONE;
    std::uint32_t m_sent = 0;
    std::uint32_t m_seen = 0;
    std::function<void()> m_arrived;
};

BarrierWatch* barrier_watch()
{
    static BarrierWatch* watch = []() -> BarrierWatch* {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return nullptr;
        auto* made = new BarrierWatch(x11->connection());
        if (!made->usable()) {
            delete made;
            return nullptr;
        }
        qGuiApp->installNativeEventFilter(made);
        return made;
    }();
    return watch;
}

}  // namespace

void bring_in_sent_input(int timeout_ms)
{
    BarrierWatch* watch = barrier_watch();
    if (!watch || !watch->pass(timeout_ms)) {
        QGuiApplication::sync();
        return;
    }
    // The input read before the notice may still wait as window system
    // events of Qt's own.
    QCoreApplication::processEvents();
}
