#pragma once
// The hourglass pointer around long steps, for code that must not depend on
// the window toolkit: the program installs hooks that set and restore the
// pointer; without hooks nothing happens. BusyCursor restores the pointer on
// every road out of its scope.

#include <functional>

struct BusyCursorHooks {
    std::function<void()> set_busy;
    std::function<void()> restore;
};

void set_busy_cursor_hooks(BusyCursorHooks hooks);

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
