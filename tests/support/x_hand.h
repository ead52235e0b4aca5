#pragma once
// A hand on a virtual X display's pointer: moves, presses and releases made
// through the display's test extension (XTest), so that a running program
// gets them as real input from the window system, at screen positions.
// libX11 and libXtst are loaded when the hand is made; without them, or
// without the display, ok() is false and why() says what is missing.

#include <QPoint>
#include <QString>
#include <QStringList>

class XHand {
public:
    explicit XHand(const QString& display);
    ~XHand();
    XHand(const XHand&) = delete;
    XHand& operator=(const XHand&) = delete;

    bool ok() const { return m_display != nullptr; }
    QString why() const { return m_why; }

    // The pointer to a screen position; the left button down or up where
    // the pointer is. Each returns once the X server has taken it; the
    // release once the server has handed everything sent up to it on to
    // the program under the pointer.
    void move_to(QPoint screen);
    void press();
    void release();
    // Pressed at from, moved in steps to to, released there.
    void drag(QPoint from, QPoint to, int steps = 8);
    // Keys pressed in order and released in reverse, as a chord: {"Alt_L",
    // "t"} is Alt+T. The names are X key symbol names ("Return", "Down",
    // "F2", "a"). Returns once the server has taken the releases; false
    // when a name has no key on the display's keyboard.
    bool chord(const QStringList& keys);

    // No button is held in the X server any more: everything sent up to
    // the last release has been handed on (none is while the window
    // manager holds a press back).
    bool settled();

private:
    void sync();
    // Returns once settled() (a minute at most).
    void settle();

    void* m_x11 = nullptr;
    void* m_xtst = nullptr;
    void* m_display = nullptr;
    QString m_why;
};

// The absolute top-left corner of the X window with that id ("0x..."), as
// xwininfo reports it; (-1, -1) when it cannot be read.
QPoint x_window_origin(const QString& display, const QString& window_id);
