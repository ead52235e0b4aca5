#pragma once
// The screen extent against which stored window and pane values are
// bounded (twips::within_screen_reach).

#include <QSizeF>
#include <QString>

class QWidget;

// The primary screen's size in twips; a common desktop size when there is
// no screen.
QSizeF screen_size_twips();

// "frame=X,Y,WxH area=X,Y,WxH": a top-level window's frame and the work
// area of its screen, in pixels, for the test log lines that report a
// window's place.
QString frame_and_area(const QWidget& window);
