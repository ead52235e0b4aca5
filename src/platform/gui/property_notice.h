#pragma once
// The X property notices that the program's own waits on the window system
// listen for (the input barrier, the wait for a window to settle): each
// changes a property of a window and waits until the notice of that change
// comes back through Qt's native event filter.

#include <QByteArray>

#include <xcb/xcb.h>

// The property notice that a native event filter was handed, when it is one
// for window; nullptr for any other event, and for events off X.
const xcb_property_notify_event_t* property_notice_for(const QByteArray& type, void* message, xcb_window_t window);
