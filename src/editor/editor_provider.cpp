#include "editor/editor_provider.h"

#include "editor/color_pane.h"
#include "platform/test_mode.h"

void EditorProvider::setup_image_toolbars() {}

void EditorProvider::start_image_tool()
{
    test_mode::log_service("start_image_tool");
}

void EditorProvider::stop_editor_timers() {}

void EditorProvider::close_tool_windows() {}

QRect EditorProvider::current_option_bar()
{
    return {};
}

void EditorProvider::open_in_editor()
{
    test_mode::log_service("open_in_editor");
}

void EditorProvider::open_from_url()
{
    test_mode::log_service("open_from_url");
}

void EditorProvider::new_image()
{
    test_mode::log_service("new_image");
}

void EditorProvider::select_scan_source()
{
    test_mode::log_service("select_scan_source");
}

void EditorProvider::acquire_scan()
{
    test_mode::log_service("acquire_scan");
}

void EditorProvider::export_cover()
{
    test_mode::log_service("export_cover");
}

void EditorProvider::save_image(bool save_as)
{
    test_mode::log_service(save_as ? "save_image as" : "save_image");
}

void EditorProvider::set_color_bars()
{
    color_pane().set_color_bars();
}

void EditorProvider::load_swatches(const QString& file_name)
{
    color_pane().load_swatches(file_name);
}
