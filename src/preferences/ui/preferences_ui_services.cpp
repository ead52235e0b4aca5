#include "preferences/ui/preferences_ui_services.h"

#include "preferences/preferences_provider.h"
#include "preferences/ui/frm_about.h"
#include "preferences/ui/frm_contents.h"
#include "preferences/ui/frm_integration.h"
#include "preferences/ui/frm_options.h"
#include "preferences/ui/window_run.h"

#include <memory>

namespace {

// Each window is made afresh for each opening, so it shows the settings as
// they are now, and goes when it closes.
class PreferencesWindows final : public PreferencesProvider {
public:
    void show_options(QWidget* owner) override
    {
        frm_options window(owner);
        run_window(window, QStringLiteral("options"));
    }
    // The lists the installation loaded stay with the model, so a window
    // made here still shows them.
    void show_integration(QWidget* owner) override
    {
        frm_integration window(owner);
        run_window(window, QStringLiteral("integration"));
    }
    void show_contents(QWidget* owner) override
    {
        frm_contents window(owner);
        run_window(window, QStringLiteral("contents"));
    }
    void show_about(QWidget* owner) override
    {
        frm_About window(owner);
        run_window(window, QStringLiteral("about"));
    }
};

}  // namespace

void install_preferences_services()
{
    Provider<PreferencesProvider>::install(std::make_unique<PreferencesWindows>());
}
