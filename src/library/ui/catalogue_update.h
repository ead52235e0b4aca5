#pragma once
// The catalogue retrieval through Varevu and the start-up check of the
// catalogue's age.

#include <QDateTime>
#include <QString>

#include <optional>

// File > Get Updated List: asks Varevu for the server's catalogue, which
// replaces the one in place only once it has arrived and reads whole; the
// download poll ends it with cover_list_retrieved.
// Refused with a status line while another transfer or a job runs
// (library/meetings.h); sent only once the companions started at this start have recorded
// themselves (after_registrations), so it may go from the event loop.
void update_cover_list();

// The end of a catalogue request (answered_true: Varevu's answer was
// "True"; reason: its account of a failure): reloads the catalogue, writes
// new_covers.txt and, when the answer is "True" and the catalogue reads
// whole, records Last_Update.
void cover_list_retrieved(bool answered_true, const QString& reason = {});

// Puts a catalogue kept aside under the backup name (by an older program,
// which moved it away during a retrieval) back in place, only when no
// catalogue is there.
void restore_cover_list_backup();

// The start-up check; clears startup_done (and flag) when it starts a
// retrieval.
void check_up2date(bool& startup_done_flag);

// Last_Update as written ("yyyy-MM-dd HH:mm:ss"), or in the locale's short
// date and time form; std::nullopt for any other text.
std::optional<QDateTime> read_last_update(const QString& text);

// The catalogue file and the name an older program kept it aside under.
QString cover_list_path();
QString cover_list_backup_path();
