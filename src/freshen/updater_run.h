#pragma once
// The updater: the small program that puts a new Freshen in place. Freshen
// cannot replace its own program while it runs, so once it has fetched and
// verified a new Freshen it leaves the package in its updates folder with a
// manifest (freshen/staging.h), starts the updater and ends. The main
// program starts the updater at every start as well; with nothing staged it
// only records itself.

#include "freshen/updater_record.h"

#include <QString>
#include <QStringList>

namespace freshen {

// "1.0.0".
QString updater_version_text();

// How long the updater waits for a running Freshen to let go of its lock.
inline constexpr int k_updater_lock_wait_ms = 10000;

// The whole run; the program's exit code.
//
// 1. Records installed "1" and its version under
//    "Software\Tessaly\SHARED\Updater".
// 2. With any argument ("setupreg"), or when the updates folder holds no
//    readable manifest (read_manifest: a FIFO there is refused at once),
//    ends with 0 and changes no file.
// 3. Waits up to lock_wait_ms for Freshen's lock (freshen/freshen_paths.h);
//    when Freshen still holds it, ends with 1 and leaves everything staged
//    for the next start.
// 4. Removes what a killed run left (remove_stale_temporaries), reads the
//    staged package once (a regular file of at most the helper ceiling,
//    net::package_ceiling_bytes) and checks those bytes against the
//    manifest's SHA-256. A mismatch (the file changed after Freshen checked
//    it) or a missing package: the staged files are removed, Freshen's
//    program stays as it was, and the result is 1.
// 5. Writes the same bytes to a temporary file in Freshen's folder (mode
//    0755, flushed) and renames it over "freshen": a link in its place is
//    replaced, never written through. A failure keeps the old program and
//    the staged files, result 1.
// 6. Removes the staged package and the manifest, gives the lock up and
//    starts "freshen" through the launcher without arguments; result 0.
int run_updater(const QStringList& args, int lock_wait_ms = k_updater_lock_wait_ms);

// Steps 2 to 6 alone, once the record is written: what the program's module
// runs when a manifest waits (freshen/updater_main.cpp).
int run_staged_update(const QStringList& args, int lock_wait_ms = k_updater_lock_wait_ms);

}  // namespace freshen
