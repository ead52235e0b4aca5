#pragma once
// The rules of the brightness and colorize dialogs without widgets: the
// captions the sliders give their labels, the side of the reduced copy
// the previews run on and the place of the preview box, and when a slider
// or a check box makes a preview. Places in twips of the dialog's inner
// area (15 to the pixel).

#include <QPoint>
#include <QSize>
#include <QString>

namespace adjust_rules {

// A slider's caption once it has moved: the English prefix ("Brightness: ",
// "Contrast: ", "Hue: ", "Sat: ", "Lum: ") whatever the language, then the
// value as a decimal number.
QString slider_caption(const QString& prefix, int value);

// The brightness preview's side in pixels: the free width right of the
// slider less 8 pixels, or the free height above the Real-Time box less
// 16 pixels, whichever is smaller (each rounded half to even).
int brightness_preview_side(int inner_width, int slider_right, int realtime_top);

// The colorize preview's side in pixels: the free height below the
// luminance slider less 16 pixels (rounded half to even).
int colorize_preview_side(int inner_height, int slider_bottom);

// The width and height the reduced copy is resized to for a preview side.
// A picture at least as wide as tall gets the side as its width and a
// height of 0 (kept in proportion by the resize); a taller one gets the
// side as its height and its width in proportion (at least 1), so that the
// preview stays within side x side.
QSize preview_resize_arguments(QSize picture, int side);

// Where a preview box of size pixels is put: its left centred between
// left and right, its top between top and bottom (twips, halves of a twip
// dropped); the result in twips.
QPoint centred_place(QSize size_px, int left, int right, int top, int bottom);

// Whether a slider event makes a preview in the brightness dialog: while
// the thumb is dragged only with "Real-Time Preview", when the value has
// settled with either box checked.
bool brightness_previews(bool dragging, bool delayed, bool real_time);

// Whether a slider event makes a preview in the colorize dialog: a settled
// value always does, a dragged thumb only with "Real-Time Preview".
bool colorize_previews(bool dragging, bool real_time);

}  // namespace adjust_rules
