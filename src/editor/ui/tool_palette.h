#pragma once
// The tool palette at work: the selection of a tool, a shape style and a
// pen type with the looks of their buttons and the current option bar,
// the tool buttons' clicks, the option bars' set-up in the main window,
// the popups' placing, the hover passes and image-tool mode's start and
// stop. The state itself is editor/tool_state.h.

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>

class frm_img_toolbar;

// The option bars' window; nullptr before setup_image_toolbars or
// defer_image_toolbars (and after the main window has gone). After
// defer_image_toolbars the first call makes them.
frm_img_toolbar* img_toolbar();

// The popups on the main window, the setting defaults, the buttons' looks,
// the etched lines, the bars moved into the top bar, the tool buttons'
// pictures and clicks, the hover timers' passes.
void setup_image_toolbars();

// Start-up: the setting defaults now; the rest of setup_image_toolbars
// (the bars, their pictures, the fonts list) when the editor is first used
// (img_toolbar, start_image_tool), for the current main window.
void defer_image_toolbars();

// The tool made current: its bar shown, the buttons' looks, the active
// image window's pointer and text box, the coordinates box placed, the
// drop-downs raised. The same tool again runs every step again.
void select_tool(std::int16_t tool);
void select_shape_style(std::int16_t style);
void select_pen_type(std::int16_t type);

// Entries 0 to 8 of the settings to their defaults, with the value labels.
void reset_tool_settings();

// A click on the main window's tool button of that id.
void tool_button_Click(std::int16_t index);

// Image-tool mode on: tool, style and pen type 0, the four hover timers
// on. Off: the timers stopped.
void start_image_tool();
void stop_editor_timers();

// The current tool's option bar in the top bar, in pixels; empty before
// the set-up.
QRect current_option_bar();
// The coordinates box at the right end of the top bar, or right of the
// current option bar where that reaches further.
void place_coords_box();

// The popups hidden (the road out).
void close_tool_windows();

// The value selector opened for a setting entry; the font popups placed
// under their buttons and shown.
void show_value_selector(int entry);
void show_font_list();
void show_font_style_list();

// One hover pass over a row of buttons. The pointer is read from the
// screen once per pass; a test passes its own.
void hover_tool_buttons(std::optional<QPoint> pointer = std::nullopt);
void hover_rect_style_buttons(std::optional<QPoint> pointer = std::nullopt);
void hover_ellipse_style_buttons(std::optional<QPoint> pointer = std::nullopt);
void hover_pen_type_buttons(std::optional<QPoint> pointer = std::nullopt);
