#include "app/main_window_host.h"
#include "editor/tool_state.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/frm_imgx_border.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_commands.h"
#include "editor/ui/tool_palette.h"

#include <QLineEdit>
#include <QPointer>

// Image > Add Border: the move tool current and a floating selection
// settled, the dialog shown modal (OK frames the picture after the undo
// copy), the view redrawn at the window's zoom however the dialog closed,
// and the tool that was current made current again.
void image_border()
{
    frm_img_tool* target = image_adjust::target();
    if (!target)
        return;
    const std::int16_t tool = current_tool;
    image_adjust::begin(*target);
    QPointer<frm_img_tool> window(target);
    bool applied = false;
    {
        frm_imgX_border dialog(target, main_host().dialog_owner());
        dialog.txt_thickness->setText(QStringLiteral("1"));
        show_border_dialog(dialog);
        applied = dialog.applied();
    }
    // OK's put back redrew already.
    if (window && !applied)
        image_adjust::redraw(*window);
    select_tool(tool);
}
