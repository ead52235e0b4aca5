/*
 * Answers the time from the first source that has one: the value set in the process, the
 * environment variable, then the system clock.
 */
#include "platform/program_clock.h"

namespace program_clock {
namespace {

std::optional<QDateTime> g_now;

}  // namespace

QDateTime now()
{
    if (g_now)
        return *g_now;
    // Read afresh on each call; a value that does not parse falls through to the system clock.
    const QByteArray env = qgetenv("JACKETEER_NOW");
    if (!env.isEmpty()) {
        const QDateTime set = QDateTime::fromString(QString::fromLatin1(env), Qt::ISODate);
        if (set.isValid())
            return set;
    }
    return QDateTime::currentDateTime();
}

void set_now(std::optional<QDateTime> when)
{
    g_now = std::move(when);
}

}  // namespace program_clock
