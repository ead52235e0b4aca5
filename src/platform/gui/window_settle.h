#pragma once
// Waits for the window manager to finish with a top-level window that the
// program took out of its maximised state. The manager answers such a
// request in several steps, each in its own time (under load, seconds
// apart): it drops the maximised state, gives the window the size asked
// for, and may then move and size it again to fit the screen's work area.
// A frame read between those steps is one no user would see for long.
//
// The window counts as settled when all of these hold at once:
//   - neither Qt nor the manager's _NET_WM_STATE call it maximised;
//   - its frame (the window plus the manager's _NET_FRAME_EXTENTS) is no
//     larger than the screen's work area, or, when a size is given, the
//     window's own area has that size;
//   - Qt holds the geometry the X server holds;
//   - the manager, asked a question after all of the above was read, has
//     answered it, and the window's place and frame on the server are
//     still the ones read before the question. The manager handles what
//     it is sent in turn, so its answer comes after it has done with every
//     request sent before (the question: take away a state the window does
//     not have, which the manager answers by writing _NET_WM_STATE anew).
// A frame that only looks right (the manager has dropped the maximised
// state and moved the window, but not yet sized it, so its old frame
// extents make the old size fit) fails the last condition.
// Off X the first condition, as Qt sees it, is the whole wait.

#include <QSize>

#include <optional>

class QWidget;

// True once the window settled; false after timeout_ms.
bool await_settled_normal_window(QWidget& window, std::optional<QSize> size = std::nullopt, int timeout_ms = 10000);
