// Varevu, the hidden transfer program.
//
// Its common runs, the record of its installation and a cover download,
// are done here without Qt (access/lite/varevu_lite.h). Every other run
// loads the module beside the program that holds the Qt side
// (access/core_module.h) and hands it the command line, before anything
// was written.

#include "access/core_module.h"
#include "access/lite/varevu_lite.h"
#include "lite/companion_module.h"
#include "net/transfer_stop.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The variable by which the main program's launcher names itself
// (platform/launcher.h).
constexpr char k_starter_variable[] = "JACKETEER_STARTER";

// end_with_starter of platform/process.h: ends with its starter, and at
// once when that is gone already.
void end_with_starter(pid_t starter)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() == starter)
        return;
    ::raise(SIGTERM);
    ::_exit(128 + SIGTERM);
}

// The Qt side, by the module beside the program file; 1 when it cannot be
// loaded.
int run_qt_side(int argc, char** argv)
{
    const lite::ModuleRun run = lite::module_entry("varevu", k_core_module_file, k_core_module_entry, nullptr);
    return run ? run(argc, argv) : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Read before anything else: the sooner, the smaller the chance that
    // the main program died already and left this process to another parent.
    // The main program's launcher names itself as the starter, which closes
    // that chance (a parent read now may be one that took this process over).
    pid_t starter = ::getppid();
    if (const char* named = std::getenv(k_starter_variable)) {
        char* end = nullptr;
        const long id = std::strtol(named, &end, 10);
        if (end != named && *end == '\0' && id > 0)
            starter = static_cast<pid_t>(id);
    }
    // Ended by the main program (a cancelled download, File > Exit) or by
    // its death (the tie below): no half-written file stays behind, and
    // nothing more is written into the registry store.
    net::end_on_sigterm();
    // Nobody polls for the answer of a request whose main program is gone,
    // yet its transfer would go on and write its file and its answer after
    // it: a main program that was killed, and so could not end its Varevu
    // as an exit does, ends it all the same. The handler is in place first,
    // so that the signal takes the road of a cancel. The Varevu that only
    // records its version is left as it is, as are the other companions
    // (the updater must outlive the main program).
    if (argc == 2 && std::strcmp(argv[1], "jacketeer") == 0)
        end_with_starter(starter);
    // The C library's locale from the environment, as a Qt application
    // object would set it.
    std::setlocale(LC_ALL, "");
    // The store's page cache takes its pages one by one, as the few pages
    // of the store are read, instead of laying out a block of twenty at
    // its first page: memory this run would fault in and never use. Only
    // the allocation changes, for this process's SQLite (the Qt side's
    // store too, when a run goes there); set before SQLite starts, as it
    // must be.
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    const int code = varevu_lite::run(argc, argv);
    return code == varevu_lite::qt_road ? run_qt_side(argc, argv) : code;
}
