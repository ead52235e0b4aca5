#pragma once
// The catalogue retrieval through Varevu and the start-up check of the
// catalogue's age.

#include <QDateTime>
#include <QString>

#include <optional>

// File > Get Updated List: keeps the old catalogue aside and asks Varevu for
// the server's one; the download poll ends it with cover_list_retrieved.
// Refused with a status line while another transfer holds Varevu's request
// slot; sent only once the companions started at this start have recorded
// themselves (after_registrations), so it may go from the event loop.
void update_cover_list();

// The end of a catalogue request (transfer_result holds Varevu's answer):
// puts the old catalogue back unless the answer is "True", reloads the
// catalogue, writes new_covers.txt, records Last_Update.
void cover_list_retrieved();

// The poll was stopped while the catalogue request was out: puts the old
// catalogue back and frees the request slot, without an answer.
void abandon_catalogue_request();

// Puts the catalogue kept aside by update_cover_list back in place (nothing
// when none is kept).
void restore_cover_list_backup();

// The start-up check; clears startup_done (and flag) when it starts a
// retrieval.
void check_up2date(bool& startup_done_flag);

// Last_Update as written ("yyyy-MM-dd HH:mm:ss"), or in the locale's short
// date and time form; std::nullopt for any other text.
std::optional<QDateTime> read_last_update(const QString& text);

// The catalogue file and the copy kept aside during a retrieval.
QString cover_list_path();
QString cover_list_backup_path();
