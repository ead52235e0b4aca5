#pragma once
// Freshen's temporary files that a run ended by force (kill -9, a power cut)
// left behind: a package half downloaded into the updates folder, a new
// file half written beside the file it was to replace. Nothing else ever
// removes them, so the next Freshen (or updater) that holds Freshen's lock
// clears them: no other run can be writing them then.

#include <QString>
#include <QStringList>

namespace freshen {

// Removes the leftovers and returns their paths: in the updates folder the
// files named as a download's temporary (net::is_package_temporary_name),
// and in the shared folder and in every product's install_dir (each
// "install_dir" under Software\Tessaly that is an absolute path of an
// existing folder) the files named as TempTarget's (is_temp_target_name).
// Only regular files of exactly those names go: a link, a folder or any
// other name stays. Each removal is written to the test log
// ("freshen-cleanup: <path>").
QStringList remove_stale_temporaries();

}  // namespace freshen
