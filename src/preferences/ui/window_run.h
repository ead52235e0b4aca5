#pragma once
// How the preferences windows run modally. A test's driver, when one is
// set, gets the shown window and answers it; otherwise the window runs its
// own loop.

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Centres the window on the screen and shows it modally until it closes.
void run_window(QDialog& window);

// The driver that answers every window run_window shows; empty: none.
void set_window_driver(std::function<void(QDialog&)> driver);

// No driver and no hook, as at start (tests).
void reset_window_run();

// The program's icon on the window.
void set_program_icon(QWidget& window);

// A hook that sees each window run_window shows on its own (not the ones
// a driver answers), just before it waits for its answer; empty: none.
void set_run_window_hook(std::function<void(QDialog&)> hook);
