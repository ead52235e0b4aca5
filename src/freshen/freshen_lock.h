#pragma once
// The one Freshen of an installation: its lock, on Freshen's folder (the
// shared folder). Freshen takes it at start and ends when another holds it;
// the updater takes it before it replaces Freshen's program, so the two
// never meet over the program file or the updates folder.

#include "app/single_instance.h"

#include <memory>

namespace freshen {

// The lock of the installation's Freshen, taken now if free:
// SingleInstance("freshen", folders::shared_path()).
std::unique_ptr<SingleInstance> take_freshen_lock();

}  // namespace freshen
