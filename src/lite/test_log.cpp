#include "lite/test_log.h"

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace lite {

void test_log(std::string_view kind, std::string_view text)
{
    const char* path = std::getenv("JACKETEER_TEST_LOG");
    if (!path || !*path)
        return;
    std::string line(kind);
    line += ": ";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;  // the "\n" that follows stands for both
        if (text[i] == '\r' || text[i] == '\n')
            line += "\\n";
        else
            line += text[i];
    }
    line += '\n';
    // One write of the whole line: the programs of a test append to one log.
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
}

}  // namespace lite
