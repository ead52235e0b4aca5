/*
 * Narrows an untyped native event to a property change on one window, testing event type, kind and
 * window in turn.
 */
#include "platform/gui/property_notice.h"

const xcb_property_notify_event_t* property_notice_for(const QByteArray& type, void* message, xcb_window_t window)
{
    if (type != "xcb_generic_event_t")
        return nullptr;
    // The cast is valid only after the type check above.
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event another client sent.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return nullptr;
    const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
    return notice->window == window ? notice : nullptr;
}
