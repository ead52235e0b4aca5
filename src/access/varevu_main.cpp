// Varevu, the hidden transfer program.

#include "access/console_prompter.h"
#include "access/deferred_window_prompter.h"
#include "access/varevu.h"
#include "app/registry_check.h"
#include "app/request_values.h"
#include "net/transfer_stop.h"
#include "platform/launcher.h"
#include "platform/process.h"
#include "platform/registry_store.h"
#include "platform/test_mode.h"
#include "scripted/faults/fault_switches.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <unistd.h>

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
    // object would set it; a transfer needs no application object, and only
    // the one window below makes one.
    std::setlocale(LC_ALL, "");
    scripted::take_fault_switches();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // The store is checked before anything reads or writes it, as the main
    // program does: a store held by another writer past the wait, or broken,
    // ends the run with the reason on the standard error stream (the main
    // program, which started Varevu hidden, sees it end without a result)
    // and nothing written. A read that fails later in the run ends it too:
    // a request value the store could not read is never taken for a missing
    // one.
    ConsolePrompter console;
    if (const QString problem = registry_store_problem(QStringLiteral("Varevu")); !problem.isEmpty()) {
        console.message(problem, PromptButtons::ok, PromptIcon::critical, QString());
        return registry_store_exit_code;
    }
    varevu::set_failed_read_handler([&console](const QString& name) {
        console.message(QStringLiteral("Varevu could not read the value %1 of its registry store\n%2\n\n"
                                       "Varevu ends this transfer without acting on it.")
                            .arg(name, registry::Store::global().path()),
                        PromptButtons::ok, PromptIcon::critical, QString());
        end_process_now(registry_store_exit_code);
    });

    // Its one message, "Upgrade Needed", is a window where a display is
    // there; everything else runs without one, and without a display the
    // message goes to the standard error stream (and the test log). The
    // scripted test mode answers it in every case. The window side is
    // loaded only when the message comes.
    const QByteArray platforms =
        test_mode::active() ? QByteArray() : varevu::window_platforms(QProcessEnvironment::systemEnvironment());
    std::optional<varevu::DeferredWindowPrompter> window;
    if (!platforms.isEmpty())
        window.emplace(argc, argv, platforms, console);
    if (!test_mode::active())
        set_prompter(window ? static_cast<Prompter*>(&*window) : &console);
    const int code = varevu::access_main(args);
    set_prompter(nullptr);
    return code;
}
