// A companion tied to the process that started it (end_with_starter), as
// Varevu ties itself to the main program: the starter's end ends it by
// SIGTERM, whether the starter goes after the tie or went already before it.
// Real processes: a child of the test (a subreaper, so that the orphaned
// companion comes back to it) runs the starter, which starts the companion.

#include "platform/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class StarterEnds { after_the_tie, before_the_tie };

// What ended a child: the signal, or 100 + its exit code.
int ending_of(int status)
{
    return WIFSIGNALED(status) ? WTERMSIG(status) : 100 + WEXITSTATUS(status);
}

pid_t wait_for(pid_t pid, int* status)
{
    for (;;) {
        const pid_t r = ::waitpid(pid, status, 0);
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

// The companion: ties itself, then waits for nothing. It tells the starter
// when to go (a byte on told_fd): once it has read its parent, before or
// after the tie. An alarm ends a companion that the tie never ends, which
// the test sees as SIGALRM.
[[noreturn]] void run_companion(StarterEnds when, int told_fd)
{
    ::alarm(20);
    const auto tell_starter = [told_fd] {
        const char go = 'g';
        if (::write(told_fd, &go, 1) != 1)
            ::_exit(2);
    };
    const pid_t starter = ::getppid();
    if (when == StarterEnds::before_the_tie) {
        tell_starter();
        while (::getppid() == starter)
            ::sched_yield();
        end_with_starter(starter);
    } else {
        end_with_starter(starter);
        tell_starter();
    }
    for (;;)
        ::pause();
}

// How the companion ended. Only calls that are safe after a fork run in
// the children: the test process has threads.
int companion_ending(StarterEnds when)
{
    const pid_t keeper = ::fork();
    if (keeper == 0) {
        // The test process's handlers and mask are no business of the tree.
        for (int sig : {SIGTERM, SIGALRM, SIGCHLD})
            ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
            ::_exit(3);
        int told[2];
        if (::pipe(told) != 0)
            ::_exit(4);
        const pid_t starter = ::fork();
        if (starter == 0) {
            const pid_t companion = ::fork();
            if (companion == 0) {
                ::close(told[0]);
                run_companion(when, told[1]);
            }
            ::close(told[1]);
            char go = 0;
            ::_exit(::read(told[0], &go, 1) == 1 ? 0 : 5);
        }
        ::close(told[0]);
        ::close(told[1]);
        // The starter, then the companion that came back to this process.
        int result = 6;
        for (;;) {
            int status = 0;
            const pid_t pid = wait_for(-1, &status);
            if (pid < 0)
                break;
            if (pid != starter)
                result = ending_of(status);
        }
        ::_exit(result);
    }
    int status = 0;
    if (wait_for(keeper, &status) != keeper || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(StarterTie, TheEndOfTheStarterEndsTheCompanion)
{
    const struct {
        const char* name;
        StarterEnds when;
    } cases[] = {
        {"the starter ends after the tie", StarterEnds::after_the_tie},
        // Its death signal went to nobody: only the changed parent tells.
        {"the starter ended before the tie", StarterEnds::before_the_tie},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(companion_ending(c.when), SIGTERM);
    }
}

}  // namespace
