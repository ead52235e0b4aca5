#include "platform/process.h"

#include "platform/test_mode.h"

#include <cstdio>
#include <unistd.h>

namespace {
std::function<void(int)> g_hook;
bool g_ending = false;
}  // namespace

void end_process_now(int code)
{
    g_ending = true;
    test_mode::log("exit", QString::number(code));
    if (g_hook)
        g_hook(code);
    std::fflush(nullptr);
    ::_exit(code);
}

void set_end_process_hook(std::function<void(int)> hook)
{
    g_hook = std::move(hook);
    g_ending = false;
}

bool process_ending()
{
    return g_ending;
}
