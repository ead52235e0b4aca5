/*
 * Supplies fallback behaviour: the window hooks do nothing, while the colour calls still update
 * the shared pane, whose load result is dropped.
 */
#include "editor/editor_provider.h"

#include "editor/color_pane.h"

void EditorProvider::setup_image_toolbars() {}

void EditorProvider::stop_editor_timers() {}

void EditorProvider::close_tool_windows() {}

QRect EditorProvider::current_option_bar()
{
    return {};
}

void EditorProvider::set_color_bars()
{
    color_pane().set_color_bars();
}

void EditorProvider::load_swatches(const QString& file_name)
{
    color_pane().load_swatches(file_name);
}
