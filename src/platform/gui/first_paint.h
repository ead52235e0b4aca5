#pragma once
// Runs a function once a top-level widget's window has painted its first
// exposure on the screen (the window system's first expose event handled
// whole): the moment a user first sees the window's contents.

#include <functional>

class QWidget;

// The widget must be shown (its window created); done runs once, on the
// GUI thread.
void when_first_painted(QWidget* window, std::function<void()> done);
