#pragma once
// Work that the main window's first showing needs, started on a thread of
// its own while the start-up builds the window, instead of on the GUI
// thread at the moment a widget first asks for it:
//   the installed fonts (fontconfig's list, read at the first text laid
//   out), and
//   the program's icon (the pictures of every size, which the windows are
//   given once the main window is on the screen).
// Both are guarded by locks: when the GUI thread gets there first, or while
// the thread is at it, the GUI thread waits as it would have worked, and
// nothing is done twice. The image format plugins are not loaded here: the
// first picture read or file dialog that needs them loads them.

#include <thread>

class StartWarmUp {
public:
    // Needs the application object (its platform and plugin paths).
    StartWarmUp();
    // Waits for the thread: it ends before the application object goes.
    ~StartWarmUp() = default;
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

private:
    std::jthread m_thread;
};
