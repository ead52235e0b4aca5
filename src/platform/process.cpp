/*
 * Ends the process through _exit(), which runs no destructors or exit handlers, and can tie its
 * life to its parent's.
 */
#include "platform/process.h"

#include "platform/test_mode.h"

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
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
    // _exit() does not flush stdio, so buffered output would be lost without this.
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

// The signal is requested before the parent is compared; the other way round, a starter dying in
// between would go unnoticed.
void end_with_starter(pid_t starter)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() == starter)
        return;
    ::raise(SIGTERM);
    ::_exit(128 + SIGTERM);
}
