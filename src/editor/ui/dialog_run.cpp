#include "editor/ui/dialog_run.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centre_on_screen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}
