#pragma once
// The verbs of the scripted test mode that answer the real dialogs
// (JACKETEER_REAL_DIALOGS, test_mode.h) as a user does, through the dialog's
// own widgets, while the dialog waits in its event loop:
//
//   answer-file-dialog NAME
//       types NAME (the rest of the command, blanks included) into the
//       file-name box of the file dialog that shows and presses its accept
//       button; writes "answered: file-dialog NAME" first, "answered: none"
//       when no file dialog shows, or "answered: refused file-dialog NAME:
//       WHY" (no file-name box, a disabled button) and cancels it.
//   cancel-file-dialog
//       presses the file dialog's Cancel: "answered: file-dialog cancelled"
//       or "answered: none".
//   answer-message TEXT
//       presses the button whose text (without "&") is TEXT on the message
//       box that shows: "answered: message TEXT", or "answered: none" when
//       no message box shows or it has no such button.
//   answer-input TEXT
//       puts TEXT into the input box that shows and presses OK:
//       "answered: input TEXT" or "answered: none".
//
// A press that opens another dialog (the file dialog's own "not found" box)
// hands the commands over to it, as every command that opens one does
// (script_runner.h).

namespace dialog_answers {

// Adds the verbs above to the verb table.
void register_verbs();

}  // namespace dialog_answers
