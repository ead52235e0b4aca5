#pragma once
// How the library's small modal windows show themselves: a test's driver
// works the shown window (then the window closes, unless the driver closed
// it), the scripted test mode answers it from the test script, and a user
// gets the window's own modal loop.

#include "platform/test_mode.h"

#include <QDialog>

#include <functional>

template <class Dialog>
void show_scripted_modal(Dialog& dialog, const std::function<void(Dialog&)>& driver)
{
    if (driver) {
        dialog.show();
        driver(dialog);
        if (dialog.isVisible())
            dialog.cmd_close_Click();
        return;
    }
    if (test_mode::active()) {
        dialog.show();
        dialog.run_script();
        return;
    }
    dialog.exec();
}
