#pragma once
// The File menu's picture commands on the active image window: Save and
// Save As (both the save dialog, which proposes the window's file, the one
// the picture was opened from or last saved to: neither writes over a file
// without the user's word) and Export Cover (the picture as temp.jpg in
// the program folder, opened as a cover). Every write goes through the
// picture writer: a temporary file renamed over the target, so a failure
// leaves an old file whole and shows a message naming the file. A picture
// written whole no longer counts as changed: closing it asks nothing.

#include <QString>

class frm_img_tool;

// Save (save_as false) or Save As of the active image window, the main
// window disabled while it runs; nothing without an active image window.
// The two ask alike.
void save_active_image(bool save_as);

// Export Cover of the active image window.
void export_active_cover();

// The save dialog of the window, as its pSaveImage shows it: the filter
// preselected from the kind of the window's file (otherwise the window's
// last choice) and that file's name proposed, then the picture written in
// the format the name's ending names. A name typed without an ending gets
// the chosen filter's; an ending that names none of the ten formats is
// refused with a message, and nothing written. The file written becomes
// the window's file.
void save_image_with_dialog(frm_img_tool& window);

// The save type code of the file the window's picture came from (0: none,
// or a kind that is none of the ten).
int opened_type_code(const frm_img_tool& window);

// The JPEG quality of the settings (Jpeg_Quality when it is 1 to 100,
// otherwise the writer's default).
int editor_jpeg_quality();
