#include "editor/ui/frm_imgx_brightness.h"
#include "editor/ui/image_commands.h"

// Image > Brightness and Contrast: the dialog over the active image window.

void image_brightness()
{
    std::function<void(AdjustDialog&)> drive;
    if (brightness_driver())
        drive = [](AdjustDialog& dialog) { brightness_driver()(static_cast<frm_imgx_brightness&>(dialog)); };
    adjust_dialog::run([](QWidget* owner) { return std::make_unique<frm_imgx_brightness>(owner); }, drive);
}
