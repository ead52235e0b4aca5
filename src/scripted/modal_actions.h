#pragma once
// The scripted test mode's actions on a modal window, through its controls'
// object names as a user's clicks reach them.

#include <QStringList>

class QWidget;

namespace scripted {

// One action on a modal window, as the script's "on-modal" verb gives it:
// "grab FILE", "tab N", "check NAME on|off", "row LIST TEXT on|off" (the
// tick of a check list's row by its first column), "text NAME TEXT", "press
// NAME [INDEX]", "top LIST" (the row the list shows first), "rows LIST"
// (where the first row is drawn, the scroll position, the current row, the
// focus, the ticks, whether it is shown), "close". Logged "modal: <caption>
// <action>" (a password box's text is never logged). False when the window
// has no such control.
bool act_on_window(QWidget& window, const QStringList& words);

// Adds the "on-modal" verb: acts on the open modal window, or, when none is
// open, on the next window the preferences show (preferences/ui/
// window_run.h). Forgets actions that waited for a window before.
void add_modal_verbs();

}  // namespace scripted
