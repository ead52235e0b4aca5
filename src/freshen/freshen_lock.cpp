/*
 * Builds the lock on the shared folder that admits one Freshen per installation.
 */
#include "freshen/freshen_lock.h"

#include "platform/folders.h"

namespace freshen {

std::unique_ptr<SingleInstance> take_freshen_lock()
{
    return std::make_unique<SingleInstance>(QStringLiteral("freshen"), folders::shared_path());
}

}  // namespace freshen
