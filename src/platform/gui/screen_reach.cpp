#include "platform/gui/screen_reach.h"

#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

QSizeF screen_size_twips()
{
    QSize px(1920, 1080);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && !screen->size().isEmpty())
        px = screen->size();
    return {twips::to_twips(px.width()), twips::to_twips(px.height())};
}
