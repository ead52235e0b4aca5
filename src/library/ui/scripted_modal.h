#pragma once
// How the library's small modal windows show themselves: a test's driver
// works the shown window (then the window closes, unless the driver closed
// it), the scripted mode's handler of the window's kind answers it when one
// is installed (platform/gui/scripted_dialogs.h), and a user gets the
// window's own modal loop.

#include "platform/gui/scripted_dialogs.h"

#include <QDialog>
#include <QString>

#include <functional>

template <class Dialog>
void show_scripted_modal(Dialog& dialog, const std::function<void(Dialog&)>& driver, const QString& kind)
{
    if (driver) {
        dialog.show();
        driver(dialog);
        if (dialog.isVisible())
            dialog.cmd_close_Click();
        return;
    }
    if (scripted_dialogs::answer(kind, dialog))
        return;
    dialog.exec();
}
