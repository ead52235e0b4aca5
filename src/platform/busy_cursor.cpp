/*
 * Calls one installed hook as a scope opens and the other as it closes, nested scopes included.
 */
#include "platform/busy_cursor.h"

namespace {
BusyCursorHooks g_hooks;
}

void set_busy_cursor_hooks(BusyCursorHooks hooks)
{
    g_hooks = std::move(hooks);
}

BusyCursor::BusyCursor()
{
    if (g_hooks.set_busy)
        g_hooks.set_busy();
}

BusyCursor::~BusyCursor()
{
    if (g_hooks.restore)
        g_hooks.restore();
}
