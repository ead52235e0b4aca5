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

// fontconfig's set-up (its configuration files and the caches of the
// installed fonts), read on a thread of its own from the first line of the
// program while the application object connects to the window system: Qt's
// font list, read on the warm-up thread above, then starts from it instead
// of reading it itself. fontconfig guards its set-up: a reader that comes
// while it is read waits for it.
class FontConfigAhead {
public:
    FontConfigAhead();
    // Waits for the thread.
    ~FontConfigAhead() = default;
    FontConfigAhead(const FontConfigAhead&) = delete;
    FontConfigAhead& operator=(const FontConfigAhead&) = delete;

private:
    std::jthread m_thread;
};
