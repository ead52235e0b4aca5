// term_child MODE MARK_DIR
//
// A companion stand-in for the launcher's end test. It creates MARK_DIR/ready
// once it is set up, then sleeps (at most two minutes). MODE:
//   plain    SIGTERM ends it, as the default action does
//   ignore   a SIGTERM is noted in MARK_DIR/term and otherwise ignored
//   exec     it becomes /bin/sleep (another program under the same id)

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace {

std::string g_term_mark;

extern "C" void note_term(int)
{
    const int fd = ::open(g_term_mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

void touch(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: term_child plain|ignore|exec MARK_DIR\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string dir = argv[2];
    g_term_mark = dir + "/term";
    if (mode == "ignore") {
        struct sigaction sa {};
        sa.sa_handler = note_term;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGTERM, &sa, nullptr);
    }
    touch(dir + "/ready");
    if (mode == "exec") {
        char* const args[] = {const_cast<char*>("sleep"), const_cast<char*>("120"), nullptr};
        ::execv("/bin/sleep", args);
        return 3;
    }
    for (int i = 0; i < 120; ++i)
        ::sleep(1);  // a signal cuts a sleep short; the loop carries on
    return 0;
}
