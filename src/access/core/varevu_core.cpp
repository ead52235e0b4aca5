// Varevu's Qt side, a module of its own (varevu_core.so beside the
// program): the program (access/varevu_main.cpp) loads it only for the runs
// its own road without Qt leaves to it, before it has written anything,
// and hands it the command line. From here the run is as it always was.

#include "access/console_prompter.h"
#include "access/core_module.h"
#include "access/deferred_window_prompter.h"
#include "access/varevu.h"
#include "app/registry_check.h"
#include "app/request_values.h"
#include "net/transfer_stop.h"
#include "platform/process.h"
#include "platform/registry_store.h"
#include "platform/test_mode.h"
#include "scripted/faults/fault_switches.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <optional>


extern "C" __attribute__((visibility("default"))) int varevu_core_run(int argc, char** argv)
{
    // This module's own stop: its transfers count in its copy of the
    // stop's state, which the program's handler does not see.
    net::end_on_sigterm();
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
