// Freshen's scripted mode, in a file of its own: Freshen links this and the
// runner alone, none of the main program's verbs and the windows they read.

#include "scripted/scripted_mode.h"
#include "scripted/start_windows.h"
#include "scripted/wizard_verbs.h"

namespace scripted {

void start_freshen()
{
    add_wizard_verbs();
    add_scan_look();
    run_when_ready();
}

}  // namespace scripted
