#include "app/main_window_host.h"
#include "editor/ui/frm_imgx_rotate.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_commands.h"

// Image > Rotate: the dialog shown modal in the frame of the adjustment
// commands (OK puts the turned picture in after the undo copy, which leaves
// Undo enabled and Redo disabled).
void image_rotate()
{
    image_adjust::run_dialog_command([](frm_img_tool& window) {
        frm_imgX_rotate dialog(&window, main_host().dialog_owner());
        show_rotate_dialog(dialog);
        return dialog.applied();
    });
}
