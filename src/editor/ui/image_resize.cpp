#include "app/main_window_host.h"
#include "editor/resize_rules.h"
#include "editor/ui/dialog_run.h"
#include "editor/ui/frm_imgx_resize.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_commands.h"

#include <QComboBox>

// Image > Resize: the dialog over the active image window's picture; OK
// puts the resized picture in. However the dialog closes the view is
// redrawn at the window's zoom with the move tool, and then the tool that
// was current comes back.
void image_resize()
{
    image_adjust::run_dialog_command([](frm_img_tool& window) {
        frm_imgX_resize dialog(window, main_host().dialog_owner());
        dialog.cmb_method->clear();
        dialog.cmb_method->addItems(resize_rules::method_names());
        dialog.cmb_method->setCurrentIndex(resize_rules::opening_method);
        centre_on_screen(dialog);
        run_resize_dialog(dialog);
        return dialog.put_back();
    });
}
