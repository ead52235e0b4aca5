#pragma once
// Work that the main window's first showing needs, started on a thread of
// its own while the start-up builds the window, instead of on the GUI
// thread at the moment a widget first asks for it:
//   the installed fonts (fontconfig's list, read at the first text laid
//   out), and
//   the program's icon (the pictures of every size, which the window
//   system is handed once the main window is on the screen; on a platform
//   without a window system nothing asks for them, and they are not read).
// Both are guarded by locks: when the GUI thread gets there first, or while
// the thread is at it, the GUI thread waits as it would have worked, and
// nothing is done twice. The image format plugins are not loaded here: the
// first picture read or file dialog that needs them loads them.

#include <latch>
#include <thread>

class FontConfigAhead;

class StartWarmUp {
public:
    // Needs the application object (its platform and plugin paths). Qt's
    // font list is read once fonts has read fontconfig's set-up.
    explicit StartWarmUp(const FontConfigAhead& fonts);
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
// of reading it itself. fontconfig does not make a second reader wait: one
// that comes while the set-up is read reads all of it again on its own (the
// first one done keeps its copy, the other throws its copy away), which
// cost as much again as the set-up, so the font list waits for this one.
class FontConfigAhead {
public:
    FontConfigAhead();
    // Waits for the thread.
    ~FontConfigAhead();
    FontConfigAhead(const FontConfigAhead&) = delete;
    FontConfigAhead& operator=(const FontConfigAhead&) = delete;

    // Returns once fontconfig's set-up has been read.
    void wait() const { m_done.wait(); }

    // wait() of the one that lives now; returns at once when none does.
    // The GUI thread calls it before its first text: Qt's own font list,
    // read there while this one still reads, would race it as above.
    static void wait_for_live();

private:
    mutable std::latch m_done{1};
    std::jthread m_thread;
};
