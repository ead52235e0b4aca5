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
#include "scripted/script_verbs.h"
#include "platform/test_mode.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdio>

namespace freshen {

namespace {

// The scripted test mode's commands for the wizard: "next", "back",
// "cancel", "close", "row TEXT on|off", "report progress", "grab FILE";
// "report file-label" and "report status-panel" log what the file name's
// label and the status bar's panel show and their tooltips.
void add_wizard_verbs(frm_main& wizard)
{
    script_verbs::add_verb(QStringLiteral("next"),
                           [&wizard](const QStringList&, const QString&) { wizard.cmd_next->click(); });
    script_verbs::add_verb(QStringLiteral("back"),
                           [&wizard](const QStringList&, const QString&) { wizard.cmd_back->click(); });
    script_verbs::add_verb(QStringLiteral("cancel"),
                           [&wizard](const QStringList&, const QString&) { wizard.cmd_cancel->click(); });
    script_verbs::add_verb(QStringLiteral("close"), [&wizard](const QStringList&, const QString&) { wizard.close(); });
    script_verbs::add_verb(QStringLiteral("row"), [&wizard](const QStringList& words, const QString& command) {
        // The row's text is everything between the verb and the last word.
        const QString state = words.value(words.size() - 1);
        const QString text = command.section(QLatin1Char(' '), 1, -2);
        const QList<QTreeWidgetItem*> found = wizard.lst_available->findItems(text, Qt::MatchExactly);
        if (found.isEmpty() || (state != QLatin1String("on") && state != QLatin1String("off"))) {
            test_mode::log(QStringLiteral("do"), QStringLiteral("row: no row ") + text);
            return;
        }
        found.first()->setCheckState(0, state == QLatin1String("on") ? Qt::Checked : Qt::Unchecked);
    });
    script_verbs::add_verb(QStringLiteral("report progress"), [&wizard](const QStringList&, const QString&) {
        test_mode::log(QStringLiteral("progress"), wizard.progress_text());
    });
    const auto report_label = [](const QString& kind, const QLabel* label) {
        test_mode::log(kind, label->text() + QStringLiteral(" | tip ") + label->toolTip());
    };
    script_verbs::add_verb(QStringLiteral("report file-label"),
                           [&wizard, report_label](const QStringList&, const QString&) {
        report_label(QStringLiteral("file-label"), wizard.lbl_dfile);
    });
    script_verbs::add_verb(QStringLiteral("report status-panel"),
                           [&wizard, report_label](const QStringList&, const QString&) {
        report_label(QStringLiteral("status-panel"), wizard.status_panel);
    });
    // "report end-line": the large line of the last page, as shown.
    script_verbs::add_verb(QStringLiteral("report end-line"), [&wizard](const QStringList&, const QString&) {
        test_mode::log(QStringLiteral("end-line"),
                       wizard.lbl_updated2->isVisible() ? wizard.lbl_updated2->text() : QStringLiteral("(hidden)"));
    });
    script_verbs::add_verb(QStringLiteral("grab"), [&wizard](const QStringList&, const QString& command) {
        const QString file = command.section(QLatin1Char(' '), 1);
        if (file.isEmpty() || !wizard.grab().save(file))
            test_mode::log(QStringLiteral("do"), QStringLiteral("grab: cannot save ") + file);
    });
}

}  // namespace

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
    if (test_mode::active())
        add_wizard_verbs(wizard);
    frm_scan scan;
    scan.run(wizard);
    program_ready(wizard);
    return QApplication::exec();
}

}  // namespace freshen
