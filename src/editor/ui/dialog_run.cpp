/*
 * Runs and ends modal dialogs: an installed answer takes the place of the dialog's own loop, and
 * unload_once closes a run through a flag its caller keeps.
 */
#include "editor/ui/dialog_run.h"

#include "platform/gui/scripted_dialogs.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void run_dialog(QDialog& dialog, const QString& kind)
{
    if (!scripted_dialogs::answer(kind, dialog))
        dialog.exec();
}

void centre_on_screen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

void unload_once(QDialog& dialog, bool& unloaded, bool accepted)
{
    if (unloaded)
        return;
    // Set before hide() and done(), so a nested call made from their events returns above.
    unloaded = true;
    dialog.hide();
    if (dialog.isModal() && dialog.result() == 0)
        dialog.done(accepted ? QDialog::Accepted : QDialog::Rejected);
}
