#include "app/main_window_host.h"
#include "editor/tool_state.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/frm_imgx_rotate.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_commands.h"
#include "editor/ui/tool_palette.h"

#include <QPointer>

// Image > Rotate: the move tool current and a floating selection settled,
// the dialog shown modal (OK puts the turned picture in after the undo
// copy, which leaves Undo enabled and Redo disabled), the view redrawn at
// the window's zoom however the dialog closed, and the tool that was
// current made current again.
void image_rotate()
{
    frm_img_tool* target = image_adjust::target();
    if (!target)
        return;
    const std::int16_t tool = current_tool;
    image_adjust::begin(*target);
    QPointer<frm_img_tool> window(target);
    bool applied = false;
    {
        frm_imgX_rotate dialog(target, main_host().dialog_owner());
        show_rotate_dialog(dialog);
        applied = dialog.applied();
    }
    // OK's put back redrew already.
    if (window && !applied)
        image_adjust::redraw(*window);
    select_tool(tool);
}
