// The cost a download pays to keep what it fetched, measured alone: the
// bytes of SOURCE written to TARGET.part, flushed to the disk with fsync and
// renamed over TARGET, as the transfer program keeps a download. Plain C and
// POSIX, no library of ours. It prints the milliseconds the fsync and the
// rename took ("fsync-ms: 1.234"): their own cost, which no program that
// keeps its download safe could save and which curl -o does not pay.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

double now_ms()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: write_file SOURCE TARGET\n", stderr);
        return 2;
    }
    std::vector<char> bytes;
    const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return 1;
    char buffer[65536];
    for (ssize_t n = 0; (n = ::read(in, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(in);
    const std::string target = argv[2];
    const std::string written = target + ".part";
    const int out = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return 1;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return 1;
        done += static_cast<std::size_t>(n);
    }
    const double began = now_ms();
    if (::fsync(out) != 0 || ::close(out) != 0 || ::rename(written.c_str(), target.c_str()) != 0)
        return 1;
    std::printf("fsync-ms: %.3f\n", now_ms() - began);
    return 0;
}
