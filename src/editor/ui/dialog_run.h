#pragma once
// How the editor's modal dialogs run: under a test's driver when one is
// set, by the script in the scripted test mode, else in their own loop.
// Each way returns once the dialog has been answered or has gone.

#include "platform/test_mode.h"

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

// Scripted: a "dialog_widths: STEP" answer walks the shown windows for
// texts wider than their place (the dialog just shown among them).
void report_widths_if_asked();

template <class Dialog, class Script>
void run_dialog(Dialog& dialog, const std::function<void(Dialog&)>& driver, Script&& script)
{
    if (driver) {
        dialog.show();
        driver(dialog);
    } else if (test_mode::active()) {
        dialog.show();
        report_widths_if_asked();
        script(dialog);
    } else {
        dialog.exec();
    }
}

// The window moved to the middle of the primary screen.
void centre_on_screen(QWidget& window);

// Unloads a dialog once: hides it and ends its modal run (accepted or not)
// unless the run has its answer already. A second call does nothing.
void unload_once(QDialog& dialog, bool& unloaded, bool accepted);
