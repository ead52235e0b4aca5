#pragma once
// The Edit menu's commands on one picture: Cut, Copy, Paste, Select All,
// Clear Selection on the system clipboard, and Undo / Redo exchanging the
// picture (or the floating selection) with the undo copy. They work on the
// document through its painting context; the window's part (the tool made
// current, the zoom re-applied, the menu items) is the caller's.

#include "editor/image_doc.h"
#include "editor/paint_engine.h"

namespace edit_commands {

// The floating selection's pixels onto the clipboard; nothing while no
// selection floats.
void copy(ImageDoc& doc);
// Copy, then (after an undo copy of the picture) the selection blanked to
// the background colour and settled; nothing while no selection floats.
void cut(ImageDoc& doc, paint::PaintContext& ctx);
// The clipboard's picture floated at the visible top left of the view,
// over the picture (its underlay what lies there); the undo copy taken of
// the picture after any earlier selection was laid down. False (nothing
// done) when the clipboard holds no picture.
bool paste(ImageDoc& doc, paint::PaintContext& ctx);
// The whole picture lifted into a floating selection with an underlay of
// the background colour; the picture is not changed.
void select_all(ImageDoc& doc, paint::PaintContext& ctx);
// An undo copy of the whole picture, then a floating selection blanked to
// the background colour and settled.
void clear_selection(ImageDoc& doc, paint::PaintContext& ctx);

}  // namespace edit_commands
