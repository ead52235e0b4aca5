/*
 * Keeps a single callback, replaced by each new registration, and runs it every time readiness is
 * announced; an announcement made before registration is not repeated.
 */
#include "platform/program_ready.h"

#include <utility>

namespace {

std::function<void(QObject&)>& waiter()
{
    static std::function<void(QObject&)> w;
    return w;
}

}  // namespace

void program_ready(QObject& window)
{
    if (waiter())
        waiter()(window);
}

void when_program_ready(std::function<void(QObject&)> w)
{
    waiter() = std::move(w);
}
