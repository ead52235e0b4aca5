/*
 * Derives the updates folder and the single-instance lock from the same shared folder path.
 */
#include "freshen/freshen_paths.h"

#include "platform/folders.h"

namespace freshen {

QString updates_folder()
{
    return folders::shared_path() + QStringLiteral("/updates");
}

std::unique_ptr<SingleInstance> take_freshen_lock()
{
    return std::make_unique<SingleInstance>(QStringLiteral("freshen"), folders::shared_path());
}

}  // namespace freshen
