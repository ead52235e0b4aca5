#include "app/main_window_host.h"
#include "editor/resize_rules.h"
#include "editor/tool_state.h"
#include "editor/ui/dialog_run.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/frm_imgx_resize.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_commands.h"
#include "editor/ui/tool_palette.h"

#include <QComboBox>
#include <QPointer>

// Image > Resize: the dialog over the active image window's picture; OK
// puts the resized picture in. However the dialog closes the view is
// redrawn at the window's zoom with the move tool, and then the tool that
// was current comes back.
void image_resize()
{
    frm_img_tool* target = image_adjust::target();
    if (!target)
        return;
    QPointer<frm_img_tool> window(target);
    const std::int16_t remembered = current_tool;
    image_adjust::begin(*window);
    {
        frm_imgX_resize dialog(*window, main_host().dialog_owner());
        dialog.cmb_method->clear();
        dialog.cmb_method->addItems(resize_rules::method_names());
        dialog.cmb_method->setCurrentIndex(resize_rules::opening_method);
        centre_on_screen(dialog);
        run_resize_dialog(dialog);
        // OK redrew the view as it put the picture in.
        if (window && !dialog.put_back())
            image_adjust::redraw(*window);
    }
    select_tool(remembered);
}
