#pragma once
// Puts a control at its designed place, given in twips (left, top, width,
// height), rounded to whole screen pixels as the dialogs and child windows
// are laid out (twips::to_px_qround).

#include "platform/twips.h"

#include <QWidget>

inline void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(twips::to_px_qround(left), twips::to_px_qround(top), twips::to_px_qround(width),
                         twips::to_px_qround(height));
}
