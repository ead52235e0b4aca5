#pragma once
// How the preferences windows run modally. A test's driver, when one is
// set, gets the shown window and answers it; otherwise the window runs its
// own loop (in the scripted test mode the script's commands go on inside
// it, and "do: on-modal ACTION" acts on it).

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Centres the window on the screen and shows it modally until it closes.
void run_window(QDialog& window);

// The driver that answers every window run_window shows; empty: none.
void set_window_driver(std::function<void(QDialog&)> driver);

// No driver and no waiting actions, as at start (tests).
void reset_window_run();

// The program's icon on the window.
void set_program_icon(QWidget& window);

// One action on a modal window, as the script's "on-modal" verb gives it:
// "grab FILE", "tab N", "check NAME on|off", "row LIST TEXT on|off" (the
// tick of a check list's row by its first column), "text NAME TEXT", "press
// NAME [INDEX]", "top LIST" (the row the list shows first), "rows LIST"
// (where the first row is drawn, the scroll position, the current row, the
// focus, the ticks, whether it is shown), "close". Logged "modal: <caption> <action>" (a password
// box's text is never logged). False when the window has no such control.
bool act_on_window(QWidget& window, const QStringList& words);

// Adds the "on-modal" verb: acts on the open modal window, or, when none is
// open, on the next window run_window shows.
void register_modal_verbs();
