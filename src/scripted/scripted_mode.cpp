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

namespace scripted {

void start()
{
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
