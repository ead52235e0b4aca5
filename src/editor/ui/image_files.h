#pragma once
// The File menu's picture commands on the active image window: Save (always
// the save dialog), Save As (written back silently to the file the picture
// was opened from, in its format, when that format is one the editor
// writes; otherwise the dialog) and Export Cover (the picture as temp.jpg in
// the program folder, opened as a cover). Every write goes through the
// picture writer: a temporary file renamed over the target, so a failure
// leaves an old file whole and shows a message naming the file. A picture
// written whole no longer counts as changed: closing it asks nothing.

#include <QString>

class frm_img_tool;

// Save (save_as false) or Save As of the active image window, the main
// window disabled while it runs; nothing without an active image window.
void save_active_image(bool save_as);

// Export Cover of the active image window.
void export_active_cover();

// The save dialog of the window, as its pSaveImage shows it: the filter
// preselected from the kind of file the picture came from (otherwise the
// window's last choice), then the picture written in the format of the
// filter chosen. A name without an extension gets the format's default
// one.
void save_image_with_dialog(frm_img_tool& window);

// The save type code of the file the window's picture came from (0: none,
// or a kind that is none of the ten).
int opened_type_code(const frm_img_tool& window);

// The JPEG quality of the settings (Jpeg_Quality when it is 1 to 100,
// otherwise the writer's default).
int editor_jpeg_quality();
