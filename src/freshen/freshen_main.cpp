// Freshen, the updater. Any argument ("setupreg" from the installation
// check) makes it record its installation and end; without arguments it
// scans for the maker's products and runs the update wizard.

#include "app/registry_check.h"
#include "freshen/ui/start_updater.h"
#include "platform/gui/gui_seams.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"
#include "scripted/faults/fault_switches.h"
#include "scripted/scripted_mode.h"

#include <QApplication>

#include <cstdio>

namespace {

// A store that cannot be used: the registration run, started hidden by the
// main program, says why on the standard error stream; the wizard, started
// by the user, in a message box.
int refuse_store(int argc, char** argv, const QString& problem)
{
    std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
    if (argc > 1)
        return registry_store_exit_code;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Freshen"));
    install_gui_seams(nullptr);
    prompter().message(problem, PromptButtons::ok, PromptIcon::critical);
    return registry_store_exit_code;
}

}  // namespace

int main(int argc, char** argv)
{
    scripted::take_fault_switches();
    // The store is checked before anything reads or writes it, as the main
    // program does: held by another writer past the wait, or broken, it ends
    // Freshen with the reason and nothing written.
    if (const QString problem = registry_store_problem(QStringLiteral("Freshen")); !problem.isEmpty())
        return refuse_store(argc, argv, problem);
    // The test script's commands, once the wizard shows.
    if (test_mode::active())
        scripted::start_freshen();
    return freshen::start_updater(argc, argv);
}
