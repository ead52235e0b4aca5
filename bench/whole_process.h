#pragma once
// A whole run of a program, from its start to its end, as a user's shell
// would see it: the wall time and the processor time (user and system) the
// kernel accounted to it and to the children it reaped itself. Started with
// posix_spawn and reaped with wait4, without Qt: QProcess keeps a child's
// resource use to itself.
//
// A program that leaves companions behind (jacketeer starts some and does
// not wait for them) has them handed to this process while a
// CompanionReaper lives, so their processor time can be taken at their end
// (reap_companion).

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace whole_process {

struct Run {
    bool ok = false;  // started, ended by itself with code 0 within the bound
    double wall_ms = 0;
    double cpu_ms = 0;
};

inline double cpu_ms_of(const rusage& usage)
{
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

inline double now_ms()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Waits up to timeout_ms for pid, a child of ours, to end, and reaps it:
// its resource use, or nothing when it did not end in time or is no child
// of ours. A pidfd tells of the end, so no polling interval is counted.
inline std::optional<rusage> reap(pid_t pid, int timeout_ms, int* status = nullptr)
{
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return std::nullopt;
    pollfd ended{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&ended, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    ::close(fd);
    if (ready <= 0)
        return std::nullopt;
    rusage usage{};
    int code = 0;
    pid_t got = 0;
    do {
        got = ::wait4(pid, &code, 0, &usage);
    } while (got < 0 && errno == EINTR);
    if (got != pid)
        return std::nullopt;
    if (status)
        *status = code;
    return usage;
}

// argv[0] is the program's path. env empty: this process's environment.
// Its standard output and error go to /dev/null unless out_path names a
// file for the output.
inline Run run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
               const std::string& out_path = "/dev/null", int timeout_ms = 60000)
{
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const double started = now_ms();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), env.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return {};
    int status = 0;
    const std::optional<rusage> usage = reap(pid, timeout_ms, &status);
    if (!usage) {
        ::kill(pid, SIGKILL);
        reap(pid, 2000);
        return {};
    }
    Run r;
    r.wall_ms = now_ms() - started;
    r.cpu_ms = cpu_ms_of(*usage);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// While it lives, the companions a program of ours leaves behind end as
// children of this process (not of init), so reap_companion can take their
// resource use.
class CompanionReaper {
public:
    CompanionReaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~CompanionReaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    CompanionReaper(const CompanionReaper&) = delete;
    CompanionReaper& operator=(const CompanionReaper&) = delete;
};

// The processor time of a companion once it ended (up to timeout_ms); 0
// when it is no child of ours: the program that started it reaped it, and
// its time is in that program's already.
inline double reap_companion(pid_t pid, int timeout_ms = 5000)
{
    const std::optional<rusage> usage = reap(pid, timeout_ms);
    return usage ? cpu_ms_of(*usage) : 0;
}

}  // namespace whole_process
