#include "freshen/ui/start_updater.h"

#include "app/single_instance.h"
#include "freshen/freshen_paths.h"
#include "freshen/freshen_registration.h"
#include "freshen/stale_temporaries.h"
#include "freshen/ui/frm_scan.h"
#include "freshen/ui/frm_wizard.h"
#include "platform/gui/gui_seams.h"
#include "platform/program_ready.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <QApplication>

#include <cstdio>

namespace freshen {

int start_updater(int argc, char** argv)
{
    // The registration needs no display: it runs before any window code.
    record_installation();
    // Any argument ("setupreg" from the installation check): registration only.
    if (argc > 1)
        return 0;
    // One Freshen per installation: two runs never share the updates folder.
    const std::unique_ptr<SingleInstance> lock = take_freshen_lock();
    if (!lock->acquired()) {
        // Said, never a silent end: the user started Freshen and sees nothing
        // else of this start.
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Freshen"));
        install_gui_seams(nullptr);
        const bool running = lock->state() == SingleInstance::State::running;
        const QString text = running ? QStringLiteral("Freshen is already running.")
                                     : QStringLiteral("Freshen cannot make sure that it runs only once: %1.\n\n"
                                                      "Freshen closes now and has changed nothing.")
                                           .arg(lock->problem());
        const QString line = running ? QStringLiteral("another Freshen is running: this start ends")
                                     : QStringLiteral("no lock for a single instance: ") + lock->problem();
        std::fprintf(stderr, "freshen: %s\n", qUtf8Printable(line));
        test_mode::log(QStringLiteral("freshen-lock"), line);
        prompter().message(text, PromptButtons::ok, running ? PromptIcon::information : PromptIcon::critical);
        return running ? 0 : 1;
    }
    // With the lock held no other run writes them: what a killed run left.
    remove_stale_temporaries();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Freshen"));
    install_gui_seams(nullptr);
    frm_main wizard;
    frm_scan scan;
    scan.run(wizard);
    program_ready(wizard);
    return QApplication::exec();
}

}  // namespace freshen
