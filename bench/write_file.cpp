// The cost a download pays to keep what it fetched, measured alone: the
// bytes of SOURCE written to TARGET as curl -o writes them, or, with
// --fsync, to TARGET.part, flushed to the disk with fsync and renamed over
// TARGET, as the transfer program keeps a download. Plain C and POSIX: the
// difference between the two runs is the fsync's and the rename's own cost,
// which no library could lower.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const bool durable = argc == 4 && std::strcmp(argv[3], "--fsync") == 0;
    if (argc != 3 && !durable) {
        std::fputs("usage: write_file SOURCE TARGET [--fsync]\n", stderr);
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
    const std::string written = durable ? target + ".part" : target;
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
    if (durable && ::fsync(out) != 0)
        return 1;
    if (::close(out) != 0)
        return 1;
    if (durable && ::rename(written.c_str(), target.c_str()) != 0)
        return 1;
    return 0;
}
