// Freshen's scripted mode, in a file of its own: Freshen links this and the
// runner alone, none of the main program's verbs and the windows they read.

#include "scripted/scripted_mode.h"
#include "scripted/start_windows.h"
#include "scripted/widget_verbs.h"
#include "scripted/wizard_verbs.h"

namespace scripted {

void start_freshen()
{
    // First, the verbs both programs share: a table added after them that
    // took one of their names would replace it (script_verbs.h).
    add_widget_verbs();
    add_wizard_verbs();
    add_scan_look();
    run_when_ready();
}

}  // namespace scripted
