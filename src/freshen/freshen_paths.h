#pragma once
// Freshen's places, defined once for Freshen and the updater: its folder is
// the shared folder (folders::shared_path()), never the program folder; the
// packages it fetches wait in "updates" below it; and the one Freshen of an
// installation holds a lock on that folder. Freshen takes the lock at start
// and ends when another holds it; the updater takes it before it replaces
// Freshen's program, so the two never meet over the program file or the
// updates folder.

#include "app/single_instance.h"

#include <QString>

#include <memory>

namespace freshen {

// "<shared folder>/updates".
QString updates_folder();

// The lock of the installation's Freshen, taken now if free:
// SingleInstance("freshen", folders::shared_path()).
std::unique_ptr<SingleInstance> take_freshen_lock();

}  // namespace freshen
