#pragma once
// The scripted answers of the cover windows' printer dialog ("print_dialog:",
// "print_dialog_grab:") and letter-paper warning ("nag:"), which never wait
// in the scripted mode (covers/ui/frm_print.h, covers/ui/frm_nag.h).

namespace scripted {

void add_cover_dialogs();

}  // namespace scripted
