#pragma once
// The colour pane's controls on the main window: the two colour boxes, the
// restore button and the gradient box on the left tool bar's colour panel
// (ColorsBg), the blend boxes, the red, green and blue bars with their
// thumbs and numbers, and the swatch grid on the right bar. They show the
// pane's state (editor/color_pane.h) and hand their clicks and drags to it;
// each change of the working colours reaches the active image window.

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;
class frm_img_tool;

// Makes the controls on the main window's panels the first time (and again
// for a new main window), showing the pane's state and its swatches;
// nothing without a main window. The controls are made when first needed:
// the editor's panes shown, color_pane_control, "do: grab-colors".
void build_color_pane();

// The bars brought in line with the selected colour, the controls (once
// made) redrawn.
void set_color_bars();
// The swatches read from a file of the "swatches" folder, into the grid
// once it is made; a file that is missing or stops at a bad line is logged
// at once, the swatches before the bad line kept.
void load_swatches(const QString& file_name);
// The gradient box's ramp between the foreground and the background.
void draw_gradient_bar();
// Every control drawn again from the pane's state.
void refresh_color_pane();

// The working colours handed to the active image window: its drawing
// colour and its text box's text colour take the foreground, the text
// box's back colour the background. Nothing without an image window.
void update_editor_colors();

// An image window's text box given its text colour and, when given, its
// back colour.
void set_text_box_colors(frm_img_tool* w, const QColor& text, const std::optional<QColor>& back);

// The colour pane control of that name and index (-1: none), for the
// verbs and the tests; nullptr when there is none.
QWidget* color_pane_control(const QString& name, int index = -1);
