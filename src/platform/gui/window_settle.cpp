/*
 * Runs the event loop until Qt and the X server agree on a window's normal geometry and the window
 * manager has shown that it caught up. Each round reads the server's state, compares it with Qt's,
 * puts a question to the manager and reads the state again. The manager's answer arrives through
 * the native event filter, which runs inside the event processing of the asking method; the two
 * share a pair of flags. The filter therefore has to be installed before the first question is
 * sent.
 */
#include "platform/gui/window_settle.h"

#include "platform/gui/property_notice.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// XCB allocates replies with malloc and leaves them to the caller, hence free as the deleter; a
// null reply is never passed to it.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom_named(xcb_connection_t* c, const char* name)
{
    // The 0 lets the server create an atom nobody has named yet, so XCB_ATOM_NONE comes back only
    // when the request itself fails.
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The 32-bit items of a window's property; empty when it has none.
QList<std::uint32_t> property_items(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    QList<std::uint32_t> items;
    if (property == XCB_ATOM_NONE)
        return items;
    // The length counts 32-bit units: at most 64 items are fetched.
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), nullptr), &std::free);
    // A missing property gives a reply of format 0, not a null one. One of another type keeps its
    // format but carries no value, so the loop below adds nothing.
    if (!reply || reply->format != 32)
        return items;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes are 4 items.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        items << values[i];
    return items;
}

struct Atoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t maximised_vert = XCB_ATOM_NONE;
    xcb_atom_t maximised_horz = XCB_ATOM_NONE;
    xcb_atom_t frame_extents = XCB_ATOM_NONE;
    xcb_atom_t demands_attention = XCB_ATOM_NONE;
    xcb_atom_t marker = XCB_ATOM_NONE;
};

// What the X server holds for the window now, in Qt's device-independent
// pixels.
struct ServerWindow {
    bool maximised = false;
    QRect inner;     // the window's own area on the root window
    QMargins frame;  // the manager's frame around it
};

class SettleWatch final : public QAbstractNativeEventFilter {
public:
    // internalWinId, unlike winId, creates no native window, so the caller must have checked that
    // there is one.
    SettleWatch(xcb_connection_t* c, const QWidget& window)
        : m_c(c), m_window(static_cast<xcb_window_t>(window.internalWinId())), m_scale(window.devicePixelRatioF())
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        m_atoms.state = atom_named(c, "_NET_WM_STATE");
        m_atoms.maximised_vert = atom_named(c, "_NET_WM_STATE_MAXIMIZED_VERT");
        m_atoms.maximised_horz = atom_named(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
        m_atoms.frame_extents = atom_named(c, "_NET_FRAME_EXTENTS");
        m_atoms.demands_attention = atom_named(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
        m_atoms.marker = atom_named(c, "_JK_SETTLE_MARK");
    }

    std::optional<ServerWindow> read() const
    {
        ServerWindow server;
        const QList<std::uint32_t> state = property_items(m_c, m_window, m_atoms.state, XCB_ATOM_ATOM);
        server.maximised = state.contains(m_atoms.maximised_vert) || state.contains(m_atoms.maximised_horz);
        const QList<std::uint32_t> extents = property_items(m_c, m_window, m_atoms.frame_extents, XCB_ATOM_CARDINAL);
        // QMargins takes left, top, right, bottom, hence the indexes 0, 2, 1, 3: extents of 4, 4,
        // 30, 4 at scale 2 become margins of 2, 15, 2, 2. Without the property the margins stay
        // zero.
        if (extents.size() == 4)  // left, right, top, bottom
            server.frame = QMargins(scaled(extents[0]), scaled(extents[2]), scaled(extents[1]), scaled(extents[3]));
        const XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, m_window), nullptr), &std::free);
        // The geometry's own position is relative to the parent, which may be the manager's frame,
        // so only its size is used and the place on the root is asked for separately.
        const XcbReply<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, m_window, m_root, 0, 0), nullptr),
            &std::free);
        if (!geometry || !at)
            return std::nullopt;
        server.inner = QRect(scaled(at->dst_x), scaled(at->dst_y), scaled(geometry->width), scaled(geometry->height));
        return server;
    }

    // Asks the manager to take a state away that the window does not have
    // (it rewrites _NET_WM_STATE for that, after every request sent before
    // it); false when no answer came before the deadline. A mark on the
    // window, set just before, tells the answer from notices of earlier
    // changes still on their way.
    bool ask_manager(const QDeadlineTimer& deadline)
    {
        if (m_atoms.state == XCB_ATOM_NONE || m_atoms.demands_attention == XCB_ATOM_NONE ||
            m_atoms.marker == XCB_ATOM_NONE)
            return false;
        // Cleared before sending, so that an answer from an earlier round cannot count for this
        // one.
        m_marked = false;
        m_answered = false;
        const std::uint32_t mark = 1;
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, m_atoms.marker, XCB_ATOM_CARDINAL, 32, 1, &mark);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_window;
        message.type = m_atoms.state;
        message.data.data32[0] = 0;  // remove
        message.data.data32[1] = m_atoms.demands_attention;
        message.data.data32[3] = 1;  // from an application
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        // XCB buffers requests; without the flush the loop could wait for an answer to a question
        // still unsent.
        xcb_flush(m_c);
        while (!m_answered && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The deletion raises a notice too, but its state is not XCB_PROPERTY_NEW_VALUE, so the
        // filter does not take it for a new mark.
        xcb_delete_property(m_c, m_window, m_atoms.marker);
        xcb_flush(m_c);
        return m_answered;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const xcb_property_notify_event_t* notice = property_notice_for(type, message, m_window);
        if (!notice)
            return false;
        // Order decides: of the notices state, mark, state, only the last counts as the answer.
        if (notice->atom == m_atoms.marker && notice->state == XCB_PROPERTY_NEW_VALUE)
            m_marked = true;
        else if (notice->atom == m_atoms.state && m_marked)
            m_answered = true;
        // Qt reads the manager's notices as well.
        return notice->atom == m_atoms.marker;
    }

private:
    // Device pixels to Qt's units, rounded to nearest: 1001 at scale 1.25 is 800.8, so 801. The
    // 64-bit parameter holds signed positions and unsigned sizes alike.
    int scaled(std::int64_t px) const { return static_cast<int>(qRound(static_cast<qreal>(px) / m_scale)); }

    xcb_connection_t* m_c;
    xcb_window_t m_window;
    xcb_window_t m_root = 0;
    qreal m_scale;
    Atoms m_atoms;
    bool m_marked = false;
    bool m_answered = false;
};

}  // namespace

// Other handlers of the program may run during the wait, so the window must outlive the call.
bool await_settled_normal_window(QWidget& window, std::optional<QSize> size, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    // Woken now and then: a change on the server that Qt passes on as no
    // event of its own would otherwise wait for one.
    QTimer wake;
    // Also bounds each WaitForMoreEvents, so the deadline is checked even when nothing else
    // happens.
    wake.start(20);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    // Also taken when the window has no native handle yet, as there is nothing to ask the server
    // about.
    if (!c || !window.isWindow() || !window.internalWinId()) {
        while ((window.isMaximized() || (size && window.size() != *size)) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return !window.isMaximized() && (!size || window.size() == *size);
    }

    SettleWatch watch(c, window);
    QCoreApplication::instance()->installNativeEventFilter(&watch);
    const auto fits = [&window, &size](const ServerWindow& s) {
        if (size)
            return s.inner.size() == *size;
        // Without a screen the area is invalid and any size fits. Only width and height are
        // compared, not the position.
        const QRect area = window.screen() ? window.screen()->availableGeometry() : QRect();
        const QRect frame = s.inner.marginsAdded(s.frame);
        return !area.isValid() || (frame.width() <= area.width() && frame.height() <= area.height());
    };
    const auto agrees = [&window](const ServerWindow& s) {
        return !window.isMaximized() && !s.maximised && window.geometry() == s.inner &&
               window.frameGeometry() == s.inner.marginsAdded(s.frame);
    };
    bool settled = false;
    // With a timeout of 0 the body never runs and the result is false, even for a window already
    // settled.
    while (!settled && !deadline.hasExpired()) {
        const std::optional<ServerWindow> before = watch.read();
        // The manager is asked only once the plain checks pass; until then the loop just lets
        // events in.
        if (!before || !agrees(*before) || !fits(*before)) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            continue;
        }
        const bool answered = watch.ask_manager(deadline);
        const std::optional<ServerWindow> after = watch.read();
        // Events ran during the question, so Qt's side is compared again. The size check is not
        // repeated, because area and frame must equal those that passed it. Any mismatch starts a
        // new round.
        settled = answered && after && after->inner == before->inner && after->frame == before->frame && agrees(*after);
    }
    QCoreApplication::instance()->removeNativeEventFilter(&watch);
    return settled;
}
