#include "app/freshen_handover.h"

#include "app/installation_record.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/process.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>

bool start_freshen_wizard()
{
    const QString program = folders::program_path(QStringLiteral("freshen"));
    if (launcher().start(program, {}, false) >= 0)
        return true;
    // A file that is there but may not be run: the launcher has said why.
    if (QFileInfo::exists(program) && unsafe_program_reason(program))
        return false;
    // Without this the program would end with nothing on the screen and the
    // user would not know why.
    prompter().message(QStringLiteral("Freshen could not be started: \"%1\" is missing or cannot be run. "
                                      "Install Jacketeer again to get the updater back.")
                           .arg(QDir::toNativeSeparators(program)),
                       PromptButtons::ok, PromptIcon::critical);
    return false;
}

void write_missing_record(const QString& record_key)
{
    write_installation_record(record_key, QStringLiteral("0.0.0"));
}

void hand_over_missing_file(const QString& record_key)
{
    prompter().message(k_language_file_missing, PromptButtons::ok);
    write_missing_record(record_key);
    start_freshen_wizard();
    end_process_now(0);
}
