#include "scripted/scripted_mode.h"

#include "platform/program_ready.h"
#include "scripted/script_runner.h"

namespace scripted {

void run_when_ready()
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

}  // namespace scripted
