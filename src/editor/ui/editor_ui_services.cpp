#include "editor/ui/editor_ui_services.h"

#include "editor/editor_provider.h"
#include "editor/ui/image_verbs.h"

#include <memory>

namespace {

// The editor's operations that need its windows.
class EditorWindowsProvider final : public EditorProvider {
public:
    // View > Image Tool's switch-on; the tool state and the hover timers
    // come with the tool palette.
    void start_image_tool() override {}
};

}  // namespace

void install_editor_services()
{
    Provider<EditorProvider>::install(std::make_unique<EditorWindowsProvider>());
    register_image_verbs();
}
