#pragma once
// The scripted answers of the editor's modal dialogs and its colour picker
// (platform/gui/scripted_dialogs.h): each kind logs the dialog's state and
// takes its answers ("imgx_dialog:", "resize:", "rotate:", "border:",
// "brightness:", "colorize:", "new_image:", "color_picker:", "scan_source:"
// and their "_grab" pictures) until the dialog has gone.
//
// The colour picker (editor/ui/frm_img_color.h):
//   logs its state and takes its answers from "color_picker:" lines ("pick X
//   Y", "hue Y", "ok", "cancel") and a picture of itself from a
//   "color_picker_grab:" line.
//
// The brightness and colorize dialogs (editor/ui/adjust_dialog.h):
//   the dialog logs its state as "KIND: STATE" lines and takes "KIND:" answers,
//   one action a line, until it closes (no line left: Cancel). A "KIND_grab:
//   FILE" line saves the dialog's picture before the first action. The actions,
//   controls named by their object names:
//     set NAME VALUE    a slider settles at VALUE (as a key or a click would)
//     step NAME N       N clicks on a slider's arrow (negative: the left one)
//     page NAME N       N clicks in a slider's track (negative: left of it)
//     drag NAME VALUE   a slider's thumb held and moved to VALUE
//     release NAME      the held thumb let go
//     click NAME        a check box or button clicked
//     grab FILE         the dialog's picture saved
//     apply, cancel     Apply or Cancel clicked
//   An action naming no control logs "KIND: no control NAME" and goes on.
//
// Brightness (editor/ui/frm_imgx_brightness.h):
//   answers and state lines of the kind "brightness" (above); the state reads
//   "LABEL | LABEL | values B C | delayed 0|1 | real-time 0|1 | PREVIEW".
//
// Colorize (editor/ui/frm_imgx_colorize.h):
//   answers and state lines of the kind "colorize" (above); "click btnColor"
//   takes the next "color: R G B" answer. The state reads "CAPTION on|off |
//   CAPTION on|off | CAPTION on|off | sliders H S L | colour R G B | real-time
//   0|1 | PREVIEW".
//
// The filters' parameter dialog (editor/ui/frm_imgx_dialog.h):
//   logs its state ("imgx-dialog: CAPTION | KEY | ROW; ROW ...", a row as
//   "Caption=value": the text, the check box's 0 or 1, the colour as R G B) and
//   takes "imgx_dialog:" answers one by one: "set ROW TEXT" types into row
//   ROW's text box, "tick ROW" / "untick ROW" its check box, "color ROW" clicks
//   its colour button (which takes a "color:" answer), "ok", "cancel" or
//   "close" (the close box). With no answer left it cancels. A line
//   "imgx_dialog_grab: FILE" saves a picture of the dialog first.
//
// Resize (editor/ui/frm_imgx_resize.h):
//   its state ("resize: ...", shown_state()) is logged and then it takes
//   "resize:" lines, one action each, logging the state after each, until the
//   dialog is gone (none left: Cancel):
//     percent TEXT     percent mode clicked, TEXT typed into the percentage
//     pixels           pixel mode clicked
//     width TEXT       the width box clicked and its text replaced by TEXT
//     height TEXT      the same for the height box
//     ratio on|off     the aspect check box set
//     spin up|down     the spin's upper or lower arrow clicked
//     method N         the method list's entry at position N chosen
//     grab FILE        a picture of the dialog saved
//     ok | cancel | close
//   A line "resize_grab: FILE" saves a picture of the dialog as it opens.
//
// Rotate (editor/ui/frm_imgx_rotate.h):
//   logs its state before each answer ("rotate: angle TEXT | total N | picture
//   WxH | preview X,Y WxH", the preview's place inside the dialog) and takes
//   "rotate:" lines: "left", "half", "right" (the turn buttons), "angle TEXT"
//   (typed into the box), "grab FILE" (a picture of the dialog), "ok", or
//   "cancel"; none left: Cancel. A line "rotate_grab: FILE" saves a picture of
//   the dialog first.
//
// Add Border (editor/ui/frm_imgx_border.h):
//   logs its state before each answer ("border: thickness TEXT") and takes
//   "border:" lines: "grab FILE" (a picture of the dialog), "cancel", or any
//   other text, typed into the box before OK; none left: Cancel. A line
//   "border_grab: FILE" saves a picture of the dialog first.
//
// New Image (editor/ui/frm_img_new.h):
//   logs its state ("new-image: ...") and takes its answers from "new_image:"
//   lines: "Custom 300 200 Foreground", a preset's name, "NAME=<text>" before
//   them to rename, or "cancel"; a line "new_image_grab: FILE" saves a picture
//   of the dialog first.

namespace scripted {

void add_editor_dialogs();

}  // namespace scripted
