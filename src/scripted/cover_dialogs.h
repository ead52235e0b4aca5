#pragma once
// The scripted answers of the cover windows' printer dialog ("print_dialog:",
// "print_dialog_grab:") and letter-paper warning ("nag:"), which never wait
// in the scripted mode (covers/ui/frm_print.h, covers/ui/frm_nag.h).
//
// The letter-paper warning (covers/ui/frm_nag.h):
//   never waits: when it is shown it writes "nag: TEXT" to the test log and
//   takes the next "nag:" line: "ok", "cancel", or either followed by "+never"
//   to tick the box first ("ok+never"); with no line it presses OK with the box
//   clear.
//
// The printer dialog (covers/ui/frm_print.h):
//   never waits: each time it is shown it writes "print-dialog: CAPTION |
//   printers: A, B | printer: A | quality: High Resolution | copies: 1" to the
//   test log, saves a picture of itself into the file of a "print_dialog_grab:
//   FILE" line when there is one, and takes the next "print_dialog:" line:
//   "cancel" presses Cancel, "print" (or no line) presses the Print button, any
//   other text selects the last printer of that name and then presses the Print
//   button.

namespace scripted {

void add_cover_dialogs();

}  // namespace scripted
