#include "net/transfer_stop.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace net {
namespace {

// Shared with the signal handler, which may only touch lock-free atomics.
std::atomic<bool> g_stop{false};
std::atomic<int> g_transfers{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Ends the program the way SIGTERM's default action does, so that whoever
// waits for it sees it ended by the signal. Safe inside the handler, where
// SIGTERM is blocked until the default action is back.
[[noreturn]] void end_by_sigterm()
{
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTERM, &dfl, nullptr);
    ::raise(SIGTERM);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::sigprocmask(SIG_UNBLOCK, &term, nullptr);
    ::_exit(128 + SIGTERM);
}

extern "C" void on_sigterm(int)
{
    if (g_transfers.load() == 0)
        end_by_sigterm();
    g_stop.store(true);
}

}  // namespace

void end_on_sigterm()
{
    struct sigaction sa {};
    sa.sa_handler = on_sigterm;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a wait that the signal breaks returns, and libcurl
    // looks at the stop sooner.
    sa.sa_flags = 0;
    ::sigaction(SIGTERM, &sa, nullptr);
}

bool stop_requested()
{
    return g_stop.load();
}

TransferScope::TransferScope()
{
    g_transfers.fetch_add(1);
}

TransferScope::~TransferScope()
{
    // A signal after the count drops to 0 ends the program at once; one
    // before it finds a transfer and leaves the stop to this check.
    if (g_transfers.fetch_sub(1) == 1 && g_stop.load())
        end_by_sigterm();
}

}  // namespace net
