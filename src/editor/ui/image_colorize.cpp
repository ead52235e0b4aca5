#include "editor/ui/frm_imgx_colorize.h"
#include "editor/ui/image_commands.h"

// Image > Colorize: the dialog over the active image window.

void image_colorize()
{
    adjust_dialog::run([](QWidget* owner) { return std::make_unique<frm_imgx_colorize>(owner); });
}
