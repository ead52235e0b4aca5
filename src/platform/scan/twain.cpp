/*
 * Chooses the process-wide scanner: an installed one wins, otherwise a SANE scanner built on first
 * use.
 */
#include "platform/scan/twain.h"

#include "platform/scan/sane_twain.h"

namespace scan {

namespace {

// Not owned: the installer keeps its scanner alive until another is set.
Twain* g_installed = nullptr;

}  // namespace

Twain& twain()
{
    static SaneTwain sane;
    return g_installed ? *g_installed : sane;
}

void set_twain(Twain* t)
{
    g_installed = t;
}

QList<ScanDevice> ScriptedTwain::devices(QString* error)
{
    if (error)
        *error = devices_error;
    return device_list;
}

ScanOutcome ScriptedTwain::acquire(const QString& device)
{
    asked << device;
    return outcomes.isEmpty() ? ScanOutcome{} : outcomes.takeFirst();
}

}  // namespace scan
