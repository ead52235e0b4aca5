#pragma once
// The catalogue retrieval through Varevu and the start-up check of the
// catalogue's age.

// File > Get Updated List: keeps the old catalogue aside and asks Varevu for
// the server's one; the download poll ends it with cover_list_retrieved.
void update_cover_list();

// The end of a catalogue request (transfer_result holds Varevu's answer):
// reloads the catalogue, writes new_covers.txt, records Last_Update.
void cover_list_retrieved();

// The start-up check; clears startup_done when it starts a retrieval.
void check_up2date(bool& startup_done_flag);
