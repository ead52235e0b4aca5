#pragma once
// The screen extent against which stored window and pane values are
// bounded (twips::within_screen_reach).

#include <QSizeF>

// The primary screen's size in twips; a common desktop size when there is
// no screen.
QSizeF screen_size_twips();
