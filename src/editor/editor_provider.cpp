#include "editor/editor_provider.h"

#include "platform/test_mode.h"

void EditorProvider::setup_image_toolbars() {}

void EditorProvider::start_image_tool()
{
    test_mode::log(QStringLiteral("service"), QStringLiteral("start_image_tool"));
}

void EditorProvider::stop_editor_timers() {}

void EditorProvider::close_tool_windows() {}

QRect EditorProvider::current_option_bar()
{
    return {};
}
