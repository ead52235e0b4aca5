#pragma once
// Puts a control at its designed place, given in twips (left, top, width,
// height), rounded to whole screen pixels as the dialogs and child windows
// are laid out (twips::to_px_qround).

#include "platform/twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

inline void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(twips::to_px_qround(left), twips::to_px_qround(top), twips::to_px_qround(width),
                         twips::to_px_qround(height));
}

// Controls are laid out for a small dialog font; with a larger desktop font
// a one-line caption would be cut off at its label's edge, so the label's
// font steps down (to 6 points at the least) until the caption fits.
inline void fit_caption(QLabel* label)
{
    QFont font = label->font();
    while (QFontMetrics(font).horizontalAdvance(label->text()) > label->width() && font.pointSizeF() > 6.0)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}
