/*
 * Forks a child that gives up root, runs the caller's function there and brings its result back as
 * the exit status, with 255 kept aside to mean failure.
 */
#include "support/ordinary_user_child.h"

#include <cerrno>
#include <cstdio>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int k_failed = 255;

bool become_ordinary_user()
{
    if (::geteuid() != 0)
        return true;
    const gid_t group = k_ordinary_user_id;
    // The groups go first, since the process may no longer change them once it has left user 0.
    // Setting the real, effective and saved ids together leaves no way back to root.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(group, group, group) == 0 &&
           ::setresuid(k_ordinary_user_id, k_ordinary_user_id, k_ordinary_user_id) == 0 && ::geteuid() != 0;
}

}  // namespace

int exit_code_as_ordinary_user(const std::function<int()>& work)
{
    // Nothing buffered before the fork is written twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        int code = k_failed;
        if (become_ordinary_user()) {
            try {
                code = work();
            } catch (...) {
                code = k_failed;
            }
        }
        // _exit: no exit handlers of the test program, no second report.
        ::_exit(code < 0 || code > 254 ? k_failed : code);
    }
    int status = 0;
    // A signal may interrupt the wait; trying again keeps the child from being left unreaped.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == k_failed)
        return -1;
    return WEXITSTATUS(status);
}
