#pragma once
// The placing rules of the tool option bars and their popups, and the hover
// test of the editor's buttons, without widgets. Pixel values are of the
// controls as they stand; twips at 15 a pixel.

#include "editor/tool_state.h"

#include <QPoint>
#include <QRect>
#include <QString>

// The hover test: the pointer is over a button unless it lies left of the
// button's left, right of its right, above its top or below its bottom.
// The right and bottom are the window rectangle's (left plus width, top
// plus height), so a pointer on that edge still counts as over it.
bool pointer_over(const QRect& screen_rect, QPoint pointer);

// The value selector's left edge, in twips of the main window's client
// area: its right edge 16 pixels right of the drop-down's right edge
// (within its option bar), but never left of the left tool bar's width
// less 60 twips.
double value_selector_left(int drop_down_left, int drop_down_width, double selector_width, double left_bar_width);

// The left edge of a font popup, in twips: its right edge one pixel right
// of the font button's right edge (the button's left within its option bar
// plus the bar's left in the top bar), with the same clamp as the selector.
double font_popup_left(int button_left, int button_width, int bar_left, double popup_width, double left_bar_width);

// The value selector's top and the font popups' top, in twips.
inline constexpr double k_value_selector_top = 420;
inline constexpr double k_font_popup_top = 390;

// The slider block's left for a setting's value: the bar's left at the
// minimum, the bar's right less the block at the maximum.
double selector_block_left(double bar_left, double bar_width, double block_width, const tool_setting& setting);

// A value label's caption: the value rounded half to even, then the unit
// text (" % " or " pixel ").
QString value_caption(double value, const QString& unit);

// The unit text of the value label of a setting entry; empty for the
// entries without a label (1 and 3, and the spare ones).
QString value_unit(int entry);
