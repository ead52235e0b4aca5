#pragma once
// The scripted answers of the editor's modal dialogs and its colour picker
// (platform/gui/scripted_dialogs.h): each kind logs the dialog's state and
// takes its answers ("imgx_dialog:", "resize:", "rotate:", "border:",
// "brightness:", "colorize:", "new_image:", "color_picker:", "scan_source:"
// and their "_grab" pictures) until the dialog has gone.

namespace scripted {

void add_editor_dialogs();

}  // namespace scripted
