#include "library/ui/catalogue_update.h"

#include "app/app_state.h"
#include "app/find_file.h"
#include "app/guarded.h"
#include "app/installation_check.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/settings.h"
#include "library/cover_list.h"
#include "library/library_provider.h"
#include "library/meetings.h"
#include "library/transfer.h"
#include "library/ui/downloads.h"
#include "platform/folders.h"
#include "platform/program_clock.h"
#include "platform/prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <stdexcept>

namespace {

const QString k_last_update_format = QStringLiteral("yyyy-MM-dd HH:mm:ss");

void show_status_and_log(const QString& text)
{
    add_log(text, 0);
    main_host().set_status_text(text);
}

// The age question and what follows from the answer.
void ask_about_age(qint64 age)
{
    const PromptAnswer answer =
        prompter().message(QStringLiteral("Covers List has not been updated for the last ") + QString::number(age) +
                               QStringLiteral(" Days.\r\nDo you want to update now?"),
                           PromptButtons::yes_no, PromptIcon::question);
    if (answer == PromptAnswer::yes) {
        startup_done = false;
        update_cover_list();
    } else {
        startup_done = true;
    }
}

void catalogue_answered(const TransferRequest& request, const TransferAnswer& answer);

// The catalogue request, once the companions have recorded themselves.
void send_catalogue_request()
{
    // The catalogue and its new-covers list stay in place while the new one
    // is on its way: Varevu puts a new catalogue over the old only once it
    // has arrived and reads whole, so an exit, a kill or a failed download
    // at any moment leaves the user the titles he had.
    show_status_and_log(get_text(QStringLiteral("21042")));
    TransferRequest request;
    request.kind = TransferKind::catalogue;
    request.title = QStringLiteral("clist");
    request.server_name = QStringLiteral("clist");
    Transfer& t = transfer();
    t.set_context(transfer_context());
    switch (t.start(request, catalogue_answered)) {
    case Transfer::Start::sent:
        return;
    case Transfer::Start::unwritten:
        // A request that could not be written would leave the poll waiting
        // for an answer that never comes (the store has said why in the
        // log).
        add_log(QStringLiteral("Failed to make Backup"), 1);
        show_status_and_log(get_text(QStringLiteral("21039")));
        break;
    case Transfer::Start::refused:
    case Transfer::Start::not_started:
        main_host().set_status_text(get_text(QStringLiteral("21078")));
        add_log(get_text(QStringLiteral("21078")), 1);
        break;
    case Transfer::Start::queued:
        return;
    }
    // A cover that waited for it goes now.
    t.release_waiting();
}

}  // namespace

QString cover_list_path()
{
    return folders::app_path() + QStringLiteral("/cover_list.dat");
}

QString cover_list_backup_path()
{
    return folders::app_path() + QStringLiteral("/cover_list.dat.bak");
}

void update_cover_list()
{
    // One request at a time: this one would take the running one's place.
    if (refuse(Command::update_cover_list))
        return;
    // Held from now on: a cover asked for meanwhile waits behind it.
    transfer().reserve_catalogue();
    // At a first start the companions still record themselves: a Varevu
    // started for them would meet this request half made.
    after_registrations(transfer_context(), QStringLiteral("catalogue-request"), [] { send_catalogue_request(); });
}

void restore_cover_list_backup()
{
    // Only a catalogue that an older program moved aside for a retrieval
    // and never got back: a catalogue in its place is never replaced by it.
    const QString backup = cover_list_backup_path();
    if (!QFileInfo::exists(backup) ||
        !find_file_nocase(folders::app_path(), QStringLiteral("cover_list.dat")).isEmpty())
        return;
    QFile::rename(backup, cover_list_path());
}

namespace {

void catalogue_answered(const TransferRequest&, const TransferAnswer& answer)
{
    cover_list_retrieved(answer.ok, answer.reason);
}

}  // namespace

void cover_list_retrieved(bool answered_true, const QString& reason)
{
    bool retrieved = answered_true;
    // Varevu takes only a catalogue that reads whole; one that does not is
    // not recorded as an update, so the next start offers it again.
    if (retrieved && !catalogue_file_reads_whole()) {
        add_log(QStringLiteral("The cover list that arrived is not complete"), 1);
        retrieved = false;
    }
    guarded("load cover list", [] { library_provider().load_cover_list(settings.Download_Mode); });
    guarded("write new covers file", [] { write_new_covers_file(); });
    if (retrieved) {
        settings.Last_Update = program_clock::now().toString(k_last_update_format);
        show_status_and_log(get_text(QStringLiteral("21040")));
    } else {
        // Varevu puts a new catalogue in place only once it reads whole:
        // what failed left the old one as it was.
        QString said = with_reason(get_text(QStringLiteral("21039")), reason);
        if (!said.endsWith(QLatin1Char('.')))
            said += QLatin1Char('.');
        said += QFileInfo::exists(cover_list_path())
                    ? QStringLiteral(" The cover list that was there is kept as it was.")
                    : QStringLiteral(" No cover list was written.");
        show_status_and_log(said);
    }
}

std::optional<QDateTime> read_last_update(const QString& text)
{
    QDateTime when = QDateTime::fromString(text, k_last_update_format);
    if (when.isValid())
        return when;
    const QLocale locale;
    when = locale.toDateTime(text, QLocale::ShortFormat);
    if (!when.isValid())
        return std::nullopt;
    // A two-digit year is read in the twentieth century; it belongs to the
    // century that puts it nearest to today.
    const QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    if (format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"))) {
        const int this_year = program_clock::now().date().year();
        while (when.date().year() < this_year - 50)
            when = when.addYears(100);
    }
    return when;
}

void check_up2date(bool& startup_done_flag)
{
    // A user whose catalogue an older program left aside gets it back
    // before anything is decided on a missing one.
    restore_cover_list_backup();
    if (settings.Last_Update.isEmpty()) {
        prompter().message(QStringLiteral("No record of when cover list was last updated.  Update Necessary"),
                           PromptButtons::ok, PromptIcon::information);
        update_cover_list();
        startup_done_flag = startup_done;
        return;
    }
    try {
        const std::optional<QDateTime> last = read_last_update(settings.Last_Update);
        if (!last)
            throw std::runtime_error("Last_Update is no date");
        const qint64 age = last->date().daysTo(program_clock::now().date());
        if (settings.List_Frequency != 0 && age >= settings.List_Frequency) {
            ask_about_age(age);
        } else if (file_exists(cover_list_path())) {
            startup_done = true;
        } else {
            add_log(QStringLiteral("No CoverList found.  Update Necessary"), 1);
            startup_done = false;
            update_cover_list();
        }
    } catch (const std::exception&) {
        // No retrieval on a check that could not be made.
        add_log(QStringLiteral("Error in the check_up2date Routine"), 1);
    }
    startup_done_flag = startup_done;
}
