#pragma once
// How the editor's modal dialogs run: under a test's driver when one is
// set, by the scripted mode's handler of their kind when one is installed
// (platform/gui/scripted_dialogs.h), else in their own loop. Each way
// returns once the dialog has been answered or has gone.

#include "platform/gui/scripted_dialogs.h"

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// The test driver set for one kind of dialog (empty: none). One slot per
// dialog class, shared by every file that names it.
template <class Dialog>
std::function<void(Dialog&)>& dialog_driver()
{
    static std::function<void(Dialog&)> driver;
    return driver;
}

template <class Dialog>
void run_dialog(Dialog& dialog, const std::function<void(Dialog&)>& driver, const QString& kind)
{
    if (driver) {
        dialog.show();
        driver(dialog);
    } else if (!scripted_dialogs::answer(kind, dialog)) {
        dialog.exec();
    }
}

// The window moved to the middle of the primary screen.
void centre_on_screen(QWidget& window);

// Unloads a dialog once: hides it and ends its modal run (accepted or not)
// unless the run has its answer already. A second call does nothing.
void unload_once(QDialog& dialog, bool& unloaded, bool accepted);
