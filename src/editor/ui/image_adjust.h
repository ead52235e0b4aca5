#pragma once
// The frame every command of the Filter and Image menus runs in: the image
// window it works on, the floating selection settled first, the undo copy,
// the result put back at its size and the view redrawn at the window's
// zoom, and the imaging components the commands and dialogs use.

#include "editor/imaging/component.h"

#include <QImage>

#include <functional>
#include <memory>

class frm_img_tool;

namespace image_adjust {

// The main window's active child when it is an image window holding a
// picture; nullptr otherwise, and the command then changes nothing.
frm_img_tool* target();

// The move tool made current (a text box not applied goes) and a floating
// selection laid where it lies, so the whole picture is what changes and
// the undo copy is of the picture.
void begin(frm_img_tool& window);

// The undo copy of the picture taken, the result put in at its own size
// (the window counts as changed), the view redrawn at the window's zoom,
// Undo enabled and Redo disabled. A null result changes nothing.
void put_back(frm_img_tool& window, const QImage& result);

// The view redrawn at the window's zoom around its last zoom point.
void redraw(frm_img_tool& window);

// The frame of a command that asks in a dialog: no target, nothing
// happens; else begin(), then ask(window) runs the dialog and says whether
// a result was put back (which redrew the view). Otherwise the view is
// redrawn at the window's zoom all the same (the picture and its change
// flag stay as they were), and the tool that was current is made current
// again.
void run_dialog_command(const std::function<bool(frm_img_tool& window)>& ask);

// A refused operation told: a log line (level 2) with the reason, and a
// message naming the size and the cap.
void report_refusal(const imaging::Component& component);

// A new imaging component for a command or a dialog. Tests install a
// factory (a recording component); an empty one brings the real one back.
std::unique_ptr<imaging::Component> make_component();
using ComponentFactory = std::function<std::unique_ptr<imaging::Component>()>;
void set_component_factory(ComponentFactory factory);

}  // namespace image_adjust
