/*
 * Hands the default wizard start to start_freshen_wizard() and returns its result unchanged.
 */
#include "app/updater_provider.h"

#include "app/freshen_handover.h"

bool UpdaterProvider::start_wizard()
{
    return start_freshen_wizard();
}
