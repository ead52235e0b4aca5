/*
 * Holds the drawing tools' shared state as plain globals, with functions that set the defaults or
 * clear everything. The settings start as zeros, ranges included, and get usable values only from
 * reset_tool_setting_values.
 */
#include "editor/tool_state.h"

#include "editor/active_image_ops.h"

#include <cmath>

std::int16_t current_tool = 0;
std::int16_t shape_style = 0;
std::int16_t pen_type = 0;
std::array<tool_setting, setting_id::count> tool_settings{};
std::array<bool, pressed_flags> tool_pressed{};
std::array<bool, pressed_flags> style_pressed{};
std::array<bool, pressed_flags> pen_pressed{};

tool_setting default_tool_setting(int entry)
{
    switch (entry) {
    case setting_id::airbrush_pressure:
    case setting_id::brush_strength:
        return {0, 100, 50.0};
    case setting_id::airbrush_size:
    case setting_id::brush_size:
    case setting_id::text_size:
    case setting_id::eraser_size:
        return {1, 100, 10.0};
    case setting_id::pen_width:
    case setting_id::rectangle_border:
    case setting_id::ellipse_border:
        return {1, 100, 1.0};
    default:
        return {};
    }
}

void reset_tool_setting_values()
{
    for (int entry = 0; entry < setting_id::used; ++entry)
        tool_settings[static_cast<std::size_t>(entry)] = default_tool_setting(entry);
}

// 2.5 gives 2 and 3.5 gives 4. The value must fit an int, as the cast does not check it.
int setting_whole_value(double value)
{
    // The default rounding mode rounds a tie to the even neighbour.
    return static_cast<int>(std::nearbyint(value));
}

// Returns the one shared object by reference, so assigning to the result replaces the operations
// for every caller.
ActiveImageOps& active_image_ops()
{
    static ActiveImageOps ops;
    return ops;
}

void reset_tool_state()
{
    // Assigning an empty object drops whatever operations were installed.
    active_image_ops() = {};
    current_tool = 0;
    shape_style = 0;
    pen_type = 0;
    tool_settings = {};
    tool_pressed = {};
    style_pressed = {};
    pen_pressed = {};
}
