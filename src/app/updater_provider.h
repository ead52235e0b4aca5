#pragma once
// What the updater offers the main window: Help > Freshen starts its update
// wizard. The default starts Freshen from the shared folder; the updater
// part may install its own provider.

#include "app/provider.h"

class UpdaterProvider {
public:
    virtual ~UpdaterProvider() = default;

    // Starts the update wizard; when it cannot be started a message names
    // the missing program. True when it was started.
    virtual bool start_wizard();
};

inline UpdaterProvider& updater_provider()
{
    return Provider<UpdaterProvider>::get();
}
