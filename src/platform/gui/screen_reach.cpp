/*
 * Reads screen and window geometry from Qt, with fixed values standing in when there is no screen.
 */
#include "platform/gui/screen_reach.h"

#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSizeF screen_size_twips()
{
    // Also kept when the primary screen reports an empty size.
    QSize px(1920, 1080);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && !screen->size().isEmpty())
        px = screen->size();
    return {twips::to_twips(px.width()), twips::to_twips(px.height())};
}

QString frame_and_area(const QWidget& window)
{
    const QRect f = window.frameGeometry();
    // Without a screen the null QRect prints as area=0,0,0x0.
    const QRect area = window.screen() ? window.screen()->availableGeometry() : QRect();
    return QStringLiteral("frame=%1,%2,%3x%4 area=%5,%6,%7x%8")
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}
