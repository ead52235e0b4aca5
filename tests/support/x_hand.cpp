#include "support/x_hand.h"

#include "support/window_manager.h"

#include <QElapsedTimer>
#include <QList>
#include <QThread>
#include <QtGlobal>

#include <dlfcn.h>

namespace {

using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using Sync = int (*)(void*, int);
using FakeMotion = int (*)(void*, int, int, int, unsigned long);
using FakeButton = int (*)(void*, unsigned int, int, unsigned long);
using FakeKey = int (*)(void*, unsigned int, int, unsigned long);
using StringToKeysym = unsigned long (*)(const char*);
using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
using RootWindow = unsigned long (*)(void*);
using QueryPointer = int (*)(void*, unsigned long, unsigned long*, unsigned long*, int*, int*, int*, int*,
                             unsigned int*);

// Button1Mask to Button5Mask of the pointer's state.
constexpr unsigned int k_any_button_mask = 0x1f00;
// How long a window manager on a loaded machine may hold a press back.
constexpr int k_settle_wait_ms = 60000;

template <typename F>
F symbol(void* library, const char* name)
{
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

}  // namespace

XHand::XHand(const QString& display)
{
    m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    m_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!m_x11 || !m_xtst) {
        m_why = QStringLiteral("libX11.so.6 or libXtst.so.6 cannot be loaded");
        return;
    }
    const auto open = symbol<OpenDisplay>(m_x11, "XOpenDisplay");
    if (!open || !symbol<FakeMotion>(m_xtst, "XTestFakeMotionEvent") ||
        !symbol<FakeButton>(m_xtst, "XTestFakeButtonEvent") || !symbol<Sync>(m_x11, "XSync")) {
        m_why = QStringLiteral("the X libraries lack the functions of the test extension");
        return;
    }
    m_display = open(display.toLocal8Bit().constData());
    if (!m_display)
        m_why = "no X display " + display;
}

XHand::~XHand()
{
    if (m_display)
        symbol<CloseDisplay>(m_x11, "XCloseDisplay")(m_display);
    if (m_xtst)
        dlclose(m_xtst);
    if (m_x11)
        dlclose(m_x11);
}

void XHand::sync()
{
    symbol<Sync>(m_x11, "XSync")(m_display, 0);
}

void XHand::move_to(QPoint screen)
{
    if (!ok())
        return;
    symbol<FakeMotion>(m_xtst, "XTestFakeMotionEvent")(m_display, -1, screen.x(), screen.y(), 0);
    sync();
}

void XHand::press()
{
    if (!ok())
        return;
    symbol<FakeButton>(m_xtst, "XTestFakeButtonEvent")(m_display, 1, 1, 0);
    sync();
}

void XHand::release()
{
    if (!ok())
        return;
    symbol<FakeButton>(m_xtst, "XTestFakeButtonEvent")(m_display, 1, 0, 0);
    sync();
    settle();
}

bool XHand::settled()
{
    if (!ok())
        return true;
    const auto query = symbol<QueryPointer>(m_x11, "XQueryPointer");
    const auto root = symbol<RootWindow>(m_x11, "XDefaultRootWindow");
    if (!query || !root)
        return true;
    unsigned long root_back = 0;
    unsigned long child = 0;
    int x = 0;
    int y = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned int mask = 0;
    if (!query(m_display, root(m_display), &root_back, &child, &x, &y, &window_x, &window_y, &mask))
        return true;
    return (mask & k_any_button_mask) == 0;
}

void XHand::settle()
{
    // The window manager takes each press on a window first (to focus and
    // raise it) with a grab that freezes the pointer, and hands the press
    // on when it has acted: until then the X server holds back everything
    // this hand sent after the press, the release among them, however long
    // a busy machine makes the window manager take. The server counts a
    // button as up only once it has handed its release on, so the hand
    // waits until it sees none held. (Asking for a grab of our own does not
    // tell: while the window manager's grab lasts the answer is "taken", as
    // it is for a program's own grab of a dropped-down menu, which holds
    // nothing back.)
    QElapsedTimer waited;
    waited.start();
    while (!settled()) {
        if (waited.elapsed() > k_settle_wait_ms) {
            qWarning("XHand: the X server still holds a button down after %d s: the window manager never handed "
                     "the press on",
                     k_settle_wait_ms / 1000);
            return;
        }
        QThread::msleep(5);
    }
}

void XHand::drag(QPoint from, QPoint to, int steps)
{
    move_to(from);
    press();
    for (int i = 1; i <= steps; ++i)
        move_to(from + (to - from) * i / steps);
    release();
}

bool XHand::chord(const QStringList& keys)
{
    if (!ok())
        return false;
    const auto to_keysym = symbol<StringToKeysym>(m_x11, "XStringToKeysym");
    const auto to_keycode = symbol<KeysymToKeycode>(m_x11, "XKeysymToKeycode");
    const auto fake_key = symbol<FakeKey>(m_xtst, "XTestFakeKeyEvent");
    if (!to_keysym || !to_keycode || !fake_key)
        return false;
    QList<unsigned int> codes;
    for (const QString& name : keys) {
        const unsigned long keysym = to_keysym(name.toLatin1().constData());
        const unsigned int code = keysym ? to_keycode(m_display, keysym) : 0;
        if (code == 0)
            return false;
        codes << code;
    }
    for (const unsigned int code : std::as_const(codes)) {
        fake_key(m_display, code, 1, 0);
        sync();
    }
    for (qsizetype i = codes.size() - 1; i >= 0; --i) {
        fake_key(m_display, codes.at(i), 0, 0);
        sync();
    }
    return true;
}

QPoint x_window_origin(const QString& display, const QString& window_id)
{
    const QRect r = x_window_rect(display, window_id);
    return r.isNull() ? QPoint(-1, -1) : r.topLeft();
}
