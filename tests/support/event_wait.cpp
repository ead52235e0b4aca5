/*
 * Alternates between asking the predicate and sleeping in the event dispatcher.
 */
#include "support/event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace {

constexpr int k_tick_ms = 20;

}  // namespace

bool run_events_until(const std::function<bool()>& pred, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    // Wakes the blocking wait below when nothing else does.
    QTimer tick;
    tick.start(k_tick_ms);
    while (!pred()) {
        // Checked after pred, so a timeout of 0 still asks once and a state reached during the
        // last wait counts.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}
