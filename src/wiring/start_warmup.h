#pragma once
// Work that the main window's first showing needs, started on a thread of
// its own while the start-up builds the window, instead of on the GUI
// thread at the moment a widget first asks for it:
//   the installed fonts (fontconfig's list, read at the first text laid
//   out),
//   the program's icon (the pictures of every size, which the window
//   system is given when the main window is created), and
//   the image format plugins (the menu bar reads one of the style's
//   standard icons, and reading a picture whose format is guessed asks
//   every installed plugin, which loads them all with their libraries).
// Qt guards both with its own locks: when the GUI thread gets there first,
// or while the thread is at it, the GUI thread waits as it would have
// worked, and nothing is done twice.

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
