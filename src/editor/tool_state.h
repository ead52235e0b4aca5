#pragma once
// The one drawing tool state of the program, shared by every image window:
// the selected tool, how the rectangle and ellipse fill their shapes, how
// the pen draws, where the floating selection rests, and the numeric tool
// settings (sizes, widths, pressure). Nothing of it is saved: every run
// starts from the defaults.
//
// The widgets (tool buttons, option bars) follow this state; the selection
// operations that draw them live with the windows (editor/ui/tool_palette.h).

#include <array>
#include <cstdint>

// The tools, by id: the index of the tool's button, option bar and cursor.
namespace tool_id {
inline constexpr std::int16_t move = 0;
inline constexpr std::int16_t pen = 1;
inline constexpr std::int16_t magnifier = 2;
inline constexpr std::int16_t flood_fill = 3;
inline constexpr std::int16_t gradient = 4;
inline constexpr std::int16_t select_area = 5;
inline constexpr std::int16_t airbrush = 6;
inline constexpr std::int16_t crop = 7;
inline constexpr std::int16_t eyedropper = 8;
inline constexpr std::int16_t rectangle = 9;
inline constexpr std::int16_t ellipse = 10;
inline constexpr std::int16_t brush = 11;  // the one without controls
inline constexpr std::int16_t text = 12;
inline constexpr std::int16_t eraser = 13;
inline constexpr int count = 14;
}  // namespace tool_id

// shape_style values.
namespace shape_style_id {
inline constexpr std::int16_t border_only = 0;
inline constexpr std::int16_t border_and_fill = 1;
inline constexpr std::int16_t fill_only = 2;
inline constexpr int count = 3;
}  // namespace shape_style_id

// pen_type values.
namespace pen_type_id {
inline constexpr std::int16_t freehand = 0;
inline constexpr std::int16_t straight_line = 1;
inline constexpr int count = 2;
}  // namespace pen_type_id

// One numeric setting: its range and its value. The value is kept as the
// value selector computes it, unrounded; users round it half to even
// (setting_whole_value).
struct tool_setting {
    std::int16_t min = 0;
    std::int16_t max = 0;
    double value = 0.0;
};

// The entries of tool_settings.
namespace setting_id {
inline constexpr int airbrush_pressure = 0;
inline constexpr int brush_strength = 1;
inline constexpr int airbrush_size = 2;
inline constexpr int brush_size = 3;
inline constexpr int pen_width = 4;
inline constexpr int rectangle_border = 5;
inline constexpr int ellipse_border = 6;
inline constexpr int text_size = 7;
inline constexpr int eraser_size = 8;
inline constexpr int used = 9;    // entries 0 to 8 are used
inline constexpr int count = 11;  // 9 and 10 are spare
}  // namespace setting_id

inline constexpr int pressed_flags = 21;

extern std::int16_t current_tool;  // 0..13; written only by select_tool
extern std::int16_t shape_style;   // 0..2
extern std::int16_t pen_type;      // 0..1
extern std::array<tool_setting, setting_id::count> tool_settings;

// Which button of each row shows the selected look (index = tool, style,
// pen type). One style array serves both the rectangle and the ellipse row.
extern std::array<bool, pressed_flags> tool_pressed;
extern std::array<bool, pressed_flags> style_pressed;
extern std::array<bool, pressed_flags> pen_pressed;

// The defaults of entries 0 to 8; 9 and 10 stay zero.
tool_setting default_tool_setting(int entry);

// Sets entries 0 to 8 to their defaults (the value labels are the
// windows' part).
void reset_tool_setting_values();

// A setting's value as a whole number, a tie going to the even number.
int setting_whole_value(double value);

// Everything above back to the start of a run, and the active image
// window's operations (active_image_ops.h) uninstalled (tests).
void reset_tool_state();
