#pragma once
// A window manager on a virtual X display, as a desktop has one: openbox,
// started by a test and ended by it (by the process it started, nothing
// else), and the requests a user's clicks on a window's title bar make of
// it (maximise, restore), sent as the X requests a pager or a title bar
// button sends. libX11 is loaded when a request is made, as the X hand
// (x_hand.h) loads it.

#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

class WindowManager {
public:
    // Starts openbox on the display, with a home and caches of its own, and
    // waits (up to a minute: a loaded machine) until it runs its start-up
    // command, which it does once it manages the screen.
    explicit WindowManager(const QString& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // openbox is not on the PATH.
    bool missing() const { return m_missing; }
    // It manages the screen.
    bool ok() const { return m_ready; }
    // Why it does not: how the start ended and what openbox wrote.
    QString why() const { return m_why; }

    // A window manager slow to answer, as on a loaded desktop: paused, it
    // handles no request (a window shown meanwhile stays unmapped and
    // unpainted) until it is resumed, and then handles them all.
    void pause();
    void resume();

private:
    QTemporaryDir m_home;
    QProcess m_process;
    bool m_missing = false;
    bool m_ready = false;
    QString m_why;
};

// Asks the window manager to maximise (true) or restore (false) the
// top-level window with that id ("0x..."): the _NET_WM_STATE message of the
// freedesktop window manager hints, sent to the root window as a user's click
// on the title bar's button does (source: a user's action). False when the
// display or libX11 cannot be reached; the window manager acts on it in its
// own time.
bool x_request_maximised(const QString& display, const QString& window_id, bool maximised);

// The window's inner area (without the frame the window manager puts round
// it) on the screen, as xwininfo reports it; an empty rectangle when it
// cannot be read.
QRect x_window_rect(const QString& display, const QString& window_id);
