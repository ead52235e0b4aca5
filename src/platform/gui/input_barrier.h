#pragma once
// A test hand sends input through the window system (XTest), waits until
// the X server has taken it, then tells the program to look at its effect.
// The server has by then queued the input's events for this program, but
// Qt reads them on a thread of its own: a plain round trip to the server
// can return before they reach the main thread. This barrier changes a
// property of a window of ours and waits until its notice comes back
// through Qt's own event queue, behind everything the server sent earlier;
// then what that input does has been done. Without X (offscreen), one
// QGuiApplication::sync().

// Returns once the input the window system sent before the call has been
// delivered, or after timeout_ms.
void bring_in_sent_input(int timeout_ms = 10000);
