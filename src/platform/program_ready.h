#pragma once
// The moment a program's start-up is complete and its window takes a
// user's input: the window says so, and whoever waits for that moment (the
// scripted test mode, which starts its commands then) is told, with the
// window, which the waiter's work may live on.

#include <functional>

class QObject;

// Tells the waiter, if any, that the program is ready; window: the
// program's main window.
void program_ready(QObject& window);

// The one waiter for program_ready; empty: none.
void when_program_ready(std::function<void(QObject& window)> waiter);
