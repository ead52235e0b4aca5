#include "app/main_window_host.h"
#include "editor/ui/frm_imgx_border.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_commands.h"

#include <QLineEdit>

// Image > Add Border: the dialog shown modal in the frame of the adjustment
// commands, its box starting at 1 (OK frames the picture after the undo
// copy).
void image_border()
{
    image_adjust::run_dialog_command([](frm_img_tool& window) {
        frm_imgX_border dialog(&window, main_host().dialog_owner());
        dialog.txt_thickness->setText(QStringLiteral("1"));
        show_border_dialog(dialog);
        return dialog.applied();
    });
}
