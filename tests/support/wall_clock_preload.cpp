// A preload library that shows the programs a test starts a wall clock the
// test sets (tests/support/wall_clock.h writes it):
//
//   LD_PRELOAD=<this library> JK_WALL_CLOCK_FILE=<file> program
//
// The file holds the time to show, in milliseconds since 1970 (UTC), and,
// once the clock runs, the real time in milliseconds at which it showed
// that; the clock runs on from there at the real pace:
//
//   1767225598500                  the clock stands at that time
//   1767225598500 1765800000000    it runs, and showed the first at the second
//
// No file (or one that does not read as that) shows the real time. The file
// is read again on every look at the clock, so a test moves the clocks of
// running programs by replacing it.
//
// Only the time of day is set (clock_gettime with CLOCK_REALTIME or
// CLOCK_REALTIME_COARSE, gettimeofday, time, timespec_get); the monotonic
// and every other clock stay as they are, so a program that measures
// durations as it should sees nothing of it.
//
// It runs in the sanitizer build too, where the sanitizer runtime linked into
// the program intercepts the same functions and calls ours as the next ones,
// also from inside its allocator and before this library or the sanitizer
// itself have finished starting. So nothing here allocates, takes a lock,
// calls dlsym or calls a function the sanitizer intercepts: the real clock
// and the file are read with the system calls themselves, the variable with
// getenv, the numbers parsed by hand. Built without the sanitizers
// (tests/support/CMakeLists.txt), so that it also preloads into programs
// that have none, such as date.

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

namespace {

constexpr long long k_ns_per_ms = 1000000LL;
constexpr long long k_ns_per_s = 1000000000LL;
// Larger numbers of milliseconds would not fit as nanoseconds with the time
// run since added (this still reaches past the year 2100).
constexpr long long k_max_ms = LLONG_MAX / k_ns_per_ms / 2;

int real_clock(clockid_t id, timespec* ts)
{
    return static_cast<int>(syscall(SYS_clock_gettime, id, ts));
}

long long to_ns(const timespec& ts)
{
    return static_cast<long long>(ts.tv_sec) * k_ns_per_s + ts.tv_nsec;
}

timespec from_ns(long long ns)
{
    // Whole seconds rounded down, so that the nanoseconds stay 0 to
    // 999999999 before 1970 too.
    long long seconds = ns / k_ns_per_s;
    long long rest = ns % k_ns_per_s;
    if (rest < 0) {
        rest += k_ns_per_s;
        --seconds;
    }
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>(rest);
    return ts;
}

// Digits up to the next blank or line end; false when there are none or too
// many.
bool parse_ms(const char*& p, const char* end, long long* ms)
{
    long long value = 0;
    const char* start = p;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > k_max_ms)
            return false;
    }
    *ms = value;
    return p != start;
}

struct SetClock {
    long long shown_ns = 0;
    bool runs = false;
    long long real_ns = 0;  // the real time at which shown_ns was shown
};

// The clock the file asks for; false for the real one.
bool read_set_clock(SetClock* set)
{
    const char* path = getenv("JK_WALL_CLOCK_FILE");
    if (path == nullptr || *path == '\0')
        return false;
    const int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd < 0)
        return false;
    char text[64];
    const long got = syscall(SYS_read, fd, text, sizeof text);
    syscall(SYS_close, fd);
    if (got <= 0 || got == static_cast<long>(sizeof text))
        return false;
    const char* p = text;
    const char* end = text + got;
    long long shown = 0;
    if (!parse_ms(p, end, &shown))
        return false;
    set->shown_ns = shown * k_ns_per_ms;
    set->runs = false;
    if (p != end && *p == ' ') {
        ++p;
        long long real = 0;
        if (!parse_ms(p, end, &real))
            return false;
        set->runs = true;
        set->real_ns = real * k_ns_per_ms;
    }
    return p == end || *p == '\n';
}

// The real time of day in ts turned into the one the file asks for.
void set_time_of_day(timespec* ts)
{
    // A look at the clock leaves errno as it was, whatever the file did.
    const int saved_errno = errno;
    SetClock set;
    if (read_set_clock(&set))
        *ts = from_ns(set.runs ? set.shown_ns + (to_ns(*ts) - set.real_ns) : set.shown_ns);
    errno = saved_errno;
}

bool time_of_day(timespec* ts)
{
    if (real_clock(CLOCK_REALTIME, ts) != 0)
        return false;
    set_time_of_day(ts);
    return true;
}

}  // namespace

extern "C" {

int clock_gettime(clockid_t id, timespec* ts) noexcept
{
    const int rc = real_clock(id, ts);
    if (rc == 0 && (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE))
        set_time_of_day(ts);
    return rc;
}

int gettimeofday(timeval* __restrict tv, void* __restrict tz) noexcept
{
    // The time zone part has been obsolete for decades: glibc fills it
    // with zeros, as here.
    if (tz != nullptr)
        *static_cast<struct timezone*>(tz) = {};
    timespec now{};
    if (!time_of_day(&now))
        return -1;
    tv->tv_sec = now.tv_sec;
    tv->tv_usec = now.tv_nsec / 1000;
    return 0;
}

time_t time(time_t* result) noexcept
{
    timespec now{};
    if (!time_of_day(&now))
        return static_cast<time_t>(-1);
    if (result != nullptr)
        *result = now.tv_sec;
    return now.tv_sec;
}

int timespec_get(timespec* ts, int base) noexcept
{
    if (base != TIME_UTC || !time_of_day(ts))
        return 0;
    return base;
}

}  // extern "C"
