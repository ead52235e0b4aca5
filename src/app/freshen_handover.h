#pragma once
// Handing over to the updater Freshen when the program cannot go on without
// a component: Freshen is started with its update wizard and the program
// ends. The records with version "0.0.0" that the callers write make the
// wizard offer the missing component (any version it lists is newer).

#include <QString>

// Fixed text: shown before any language is known.
inline const QString k_language_file_missing = QStringLiteral("Language File Missing, acquire from Freshen");

// Starts Freshen from the shared folder in a normal window, without
// arguments (its update wizard). When it cannot be started, a message names
// the file that is missing or not runnable (one that other users may change
// has the launcher's message instead). True when it was started.
bool start_freshen_wizard();

// Writes installed "1" and version "0.0.0" under the machine key.
void write_missing_record(const QString& record_key);

// The road of a missing language or filter file: the message
// "Language File Missing, acquire from Freshen", the record "0.0.0" under
// record_key, Freshen started, the program ended at once.
[[noreturn]] void hand_over_missing_file(const QString& record_key);
