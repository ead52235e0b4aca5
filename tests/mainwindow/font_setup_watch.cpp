// A preload library that watches fontconfig's set-up in a program:
//
//   LD_PRELOAD=<this library> JK_FONT_SETUP_LOG=<file> program
//
// Every FcInit call (the program's own and Qt's, which reads the font list
// through it) appends "enter" to the file, and one that starts while
// another is still under way appends "overlap": fontconfig then reads its
// whole set-up a second time. The first call is held until a second one
// comes, or for a second at most, so a second caller that does not wait for
// the first is seen overlapping it however fast the set-up is read.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

pthread_mutex_t watch_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t watch_changed = PTHREAD_COND_INITIALIZER;
int calls_inside = 0;
int calls_seen = 0;

void note(const char* line)
{
    const char* path = std::getenv("JK_FONT_SETUP_LOG");
    if (!path)
        return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::size_t size = std::strlen(line);
    [[maybe_unused]] const ssize_t written = ::write(fd, line, size);
    ::close(fd);
}

}  // namespace

extern "C" int FcInit()
{
    using Real = int (*)();
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "FcInit"));
    pthread_mutex_lock(&watch_lock);
    const bool first = calls_seen++ == 0;
    if (calls_inside++ > 0)
        note("overlap\n");
    note("enter\n");
    pthread_cond_broadcast(&watch_changed);
    if (first) {
        timespec until{};
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_sec += 1;
        int waited = 0;
        while (calls_seen == 1 && waited != ETIMEDOUT)
            waited = pthread_cond_timedwait(&watch_changed, &watch_lock, &until);
    }
    pthread_mutex_unlock(&watch_lock);
    const int result = real ? real() : 0;
    pthread_mutex_lock(&watch_lock);
    --calls_inside;
    pthread_mutex_unlock(&watch_lock);
    return result;
}
