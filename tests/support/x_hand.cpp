#include "support/x_hand.h"

#include "support/window_manager.h"

#include <QThread>

#include <dlfcn.h>

namespace {

using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using Sync = int (*)(void*, int);
using FakeMotion = int (*)(void*, int, int, int, unsigned long);
using FakeButton = int (*)(void*, unsigned int, int, unsigned long);
using RootWindow = unsigned long (*)(void*);
using GrabPointer = int (*)(void*, unsigned long, int, unsigned int, int, int, unsigned long, unsigned long,
                            unsigned long);
using UngrabPointer = int (*)(void*, unsigned long);

// XGrabPointer's answers.
constexpr int k_grab_success = 0;
constexpr int k_grab_frozen = 4;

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

void XHand::settle()
{
    // The window manager takes each press on a window first (to focus and
    // raise it) and holds the pointer frozen until it hands the press on:
    // until then the program has none of what this hand did, however long
    // a busy machine makes the window manager take. A grab of our own is
    // refused as frozen while that lasts; once one is given, everything
    // sent before has gone to the program, and the grab is let go at once.
    // A program's own grab (a menu dropped down) refuses it as taken, which
    // holds nothing back.
    const auto grab = symbol<GrabPointer>(m_x11, "XGrabPointer");
    const auto ungrab = symbol<UngrabPointer>(m_x11, "XUngrabPointer");
    const auto root = symbol<RootWindow>(m_x11, "XDefaultRootWindow");
    if (!grab || !ungrab || !root)
        return;
    for (int tries = 0; tries < 2000; ++tries) {
        const int answer = grab(m_display, root(m_display), 0, 0, 1, 1, 0, 0, 0);
        if (answer == k_grab_success) {
            ungrab(m_display, 0);
            sync();
            return;
        }
        if (answer != k_grab_frozen)
            return;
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

QPoint x_window_origin(const QString& display, const QString& window_id)
{
    const QRect r = x_window_rect(display, window_id);
    return r.isNull() ? QPoint(-1, -1) : r.topLeft();
}
