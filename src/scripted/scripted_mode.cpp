#include "scripted/scripted_mode.h"

#include "scripted/cover_dialogs.h"
#include "scripted/cover_verbs.h"
#include "scripted/editor_dialogs.h"
#include "scripted/editor_verbs.h"
#include "scripted/image_verbs.h"
#include "scripted/library_dialogs.h"
#include "scripted/library_verbs.h"
#include "scripted/main_window_verbs.h"
#include "scripted/modal_actions.h"
#include "scripted/start_windows.h"
#include "scripted/widget_verbs.h"

namespace scripted {

void start()
{
    // First, the verbs both programs share: a table added after them that
    // took one of their names would replace it (script_verbs.h).
    add_widget_verbs();
    add_cover_verbs();
    add_cover_dialogs();
    add_editor_verbs();
    add_editor_dialogs();
    add_image_verbs();
    add_library_verbs();
    add_library_dialogs();
    add_main_window_verbs();
    add_modal_verbs();
    add_splash_look();
    run_when_ready();
}

}  // namespace scripted
