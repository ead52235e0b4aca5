/*
 * Decides whether a command may go ahead while a job or a transfer runs, and words the refusal.
 * refuse() asks refusal(), which takes the verdict from refused_now() and joins the texts of
 * what_runs() and wanted(). What was shown is remembered in g_refusal_shown and g_other_refusals
 * until refusals_over() clears it.
 */
#include "library/meetings.h"

#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "library/job.h"
#include "library/transfer.h"

#include <QList>

#include <utility>

namespace {

// A refusal put in the status bar since the last end of what runs.
bool g_refusal_shown = false;
// What clears the refusals other windows show.
QList<std::function<void()>> g_other_refusals;

// What the refusal asks the user to do once what runs has ended.
QString wanted(Command command)
{
    switch (command) {
    case Command::cover_type:
        return QStringLiteral("choose the cover type");
    case Command::media_type:
        return QStringLiteral("choose the media type");
    case Command::module_switch:
    case Command::batch_mode:
    case Command::image_tool:
        return QStringLiteral("switch the mode");
    case Command::options_save:
        return QStringLiteral("save the options");
    case Command::add_to_list:
        return QStringLiteral("add the covers");
    case Command::download:
        return QStringLiteral("download the cover");
    case Command::remove_rows:
        return QStringLiteral("remove the covers from the list");
    case Command::open_file:
        return QStringLiteral("open the file");
    case Command::compare_load_matches:
        return QStringLiteral("compare the list");
    case Command::start_catalogue_job:
    case Command::start_local_job:
    case Command::start_upload_job:
        return QStringLiteral("start the job");
    case Command::update_cover_list:
        return QStringLiteral("update the cover list");
    case Command::upload_cover:
        return QStringLiteral("upload the cover");
    case Command::roaming_exchange:
        return QStringLiteral("exchange the wanted list");
    case Command::print_covers:
        return QStringLiteral("print");
    }
    return {};
}

bool refused_now(Command command)
{
    const Transfer& t = transfer();
    const bool job = running_job() != nullptr;
    const TransferKind kind = t.running();
    const bool catalogue = kind == TransferKind::catalogue;
    // The user's own download, out or waiting behind the catalogue.
    const bool single = kind == TransferKind::cover || (t.waiting() && t.waiting()->kind == TransferKind::cover);
    switch (command) {
    // The catalogue alone does not stop these, but a single cover waiting behind it does.
    case Command::cover_type:
    case Command::media_type:
    case Command::batch_mode:
    case Command::image_tool:
    case Command::module_switch:
        return job || single;
    case Command::options_save:
        // Saving what the dialog holds besides the work modes meets
        // nothing; its switches are asked one by one.
        return false;
    // Only a job stops these; a transfer without a job does not.
    case Command::add_to_list:
    case Command::remove_rows:
    case Command::open_file:
    case Command::compare_load_matches:
    case Command::print_covers:
        return job;
    case Command::download:
    case Command::start_catalogue_job:
        // A single download or a job's first row waits behind the catalogue
        // (one at most); the button cancels a single download before it
        // asks here.
        return job || (t.busy() && !catalogue) || t.waiting();
    // A waiting download is not asked about here: with the catalogue out and a cover waiting
    // behind it, a local job may still start.
    case Command::start_local_job:
        return job || (t.busy() && !catalogue);
    case Command::start_upload_job:
    case Command::update_cover_list:
    case Command::upload_cover:
    case Command::roaming_exchange:
        return job || t.busy();
    }
    return false;
}

}  // namespace

QString what_runs()
{
    // The job is asked first, as its own transfer would otherwise be named: a job row would read
    // "Download running" instead of "Multi-Download running".
    if (const Job* job = running_job())
        return job->name() + QStringLiteral(" running");
    const Transfer& t = transfer();
    switch (t.running()) {
    case TransferKind::catalogue:
        return QStringLiteral("Cover list downloading");
    case TransferKind::cover:
    case TransferKind::job_row:
        return QStringLiteral("Download running");
    case TransferKind::upload:
        return QStringLiteral("Upload running");
    case TransferKind::roaming_fetch:
    case TransferKind::roaming_send:
        return QStringLiteral("Wanted list exchange running");
    case TransferKind::none:
        break;
    }
    return {};
}

QString refusal(Command command)
{
    return refusal(command, command);
}

// command is what is tested, named only what the text speaks of. With a Multi-Print running,
// refusal(Command::batch_mode, Command::options_save) gives "Multi-Print running: save the options
// after it".
QString refusal(Command command, Command named)
{
    if (!refused_now(command))
        return {};
    // what_runs() is empty when a cover waits but nothing is out. The fallback gives the sentence
    // its subject.
    QString running = what_runs();
    if (running.isEmpty())
        running = QStringLiteral("Download running");
    return running + QStringLiteral(": ") + wanted(named) + QStringLiteral(" after it");
}

bool refuse(Command command)
{
    return refuse(command, command);
}

// Returns true when the caller must stop. Unlike refusal(), which only builds the text, this shows
// and logs it, and sets the flag that lets refusals_over() replace it later.
bool refuse(Command command, Command named)
{
    const QString why = refusal(command, named);
    if (why.isEmpty())
        return false;
    main_host().set_status_text(why);
    add_log(why, 1);
    g_refusal_shown = true;
    return true;
}

// Forgets the callbacks without calling them, so refusals already on screen stay as they are.
void reset_meetings()
{
    g_refusal_shown = false;
    g_other_refusals.clear();
}

void note_refusal_shown(std::function<void()> clear)
{
    // The callback is kept until refusals_over() runs it once or reset_meetings() drops it, so
    // whatever it captures must still be usable then.
    g_other_refusals.append(std::move(clear));
}

void refusals_over()
{
    // The list is emptied before the calls, so a callback that registers a new one adds to a fresh
    // list instead of changing the one being walked. The new one waits for the next round.
    for (const std::function<void()>& clear : std::exchange(g_other_refusals, {}))
        clear();
    // Without a refusal from refuse(), the status bar is left alone, so other text there is not
    // overwritten. The flag is cleared in the same step, so a second call changes nothing.
    if (!std::exchange(g_refusal_shown, false))
        return;
    main_host().set_status_text(get_text(QStringLiteral("21127")));
}
