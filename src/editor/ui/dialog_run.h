#pragma once
// How the editor's modal dialogs run: by the answer installed for their kind
// when there is one (platform/gui/scripted_dialogs.h), else in their own
// loop. Either way it returns once the dialog has been answered or has gone.

class QDialog;
class QString;
class QWidget;

// Shows the dialog modal until it is answered; kind names it to the seam
// ("resize", "rotate", ...).
void run_dialog(QDialog& dialog, const QString& kind);

// The window moved to the middle of the primary screen.
void centre_on_screen(QWidget& window);

// Unloads a dialog once: hides it and ends its modal run (accepted or not)
// unless the run has its answer already. A second call does nothing.
void unload_once(QDialog& dialog, bool& unloaded, bool accepted);
