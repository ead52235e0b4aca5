#include "scripted/scripted_mode.h"

#include "platform/program_ready.h"
#include "scripted/cover_verbs.h"
#include "scripted/editor_verbs.h"
#include "scripted/library_verbs.h"
#include "scripted/main_window_verbs.h"
#include "scripted/modal_actions.h"
#include "scripted/script_runner.h"
#include "scripted/wizard_verbs.h"

namespace scripted {

namespace {

// The script's commands, once the program is ready.
void start_runner()
{
    when_program_ready([](QObject& window) {
        // A window that says it is ready again keeps the runner it has.
        ScriptRunner* runner = nullptr;
        for (QObject* child : window.children())
            if ((runner = dynamic_cast<ScriptRunner*>(child)))
                break;
        if (!runner)
            runner = new ScriptRunner(&window);
        runner->start();
    });
}

}  // namespace

void start()
{
    add_cover_verbs();
    add_editor_verbs();
    add_library_verbs();
    add_main_window_verbs();
    add_modal_verbs();
    start_runner();
}

void start_freshen()
{
    add_wizard_verbs();
    start_runner();
}

}  // namespace scripted
