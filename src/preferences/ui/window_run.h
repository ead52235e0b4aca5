#pragma once
// How the preferences windows run modally: the handler of the window's
// kind answers the shown window when one is installed (platform/gui/
// scripted_dialogs.h); otherwise the window runs its own loop.

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Centres the window on the screen and shows it modally until it closes;
// kind names it to the dialogs' seam ("options", "integration", "contents",
// "about", "folder_chooser").
void run_window(QDialog& window, const QString& kind);

// No hook, as at start (tests).
void reset_window_run();

// The program's icon on the window.
void set_program_icon(QWidget& window);

// A hook that sees each window run_window shows on its own (not the ones
// a handler answers), just before it waits for its answer; empty: none.
void set_run_window_hook(std::function<void(QDialog&)> hook);
