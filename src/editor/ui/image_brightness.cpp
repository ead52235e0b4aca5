#include "editor/ui/frm_imgx_brightness.h"
#include "editor/ui/image_commands.h"

// Image > Brightness and Contrast: the dialog over the active image window.

void image_brightness()
{
    adjust_dialog::run([](QWidget* owner) { return std::make_unique<frm_imgx_brightness>(owner); });
}
