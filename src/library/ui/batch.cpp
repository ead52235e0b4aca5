#include "library/ui/batch.h"

#include "app/app_state.h"
#include "app/guarded.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/settings.h"
#include "covers/cover_provider.h"
#include "covers/cover_services.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_types.h"
#include "covers/print_cover.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/layout_cover.h"
#include "library/job_queue.h"
#include "library/library_services.h"
#include "library/media_types.h"
#include "library/meetings.h"
#include "library/transfer.h"
#include "library/ui/downloads.h"
#include "library/ui/multiprint_menu.h"
#include "library/ui/open_files.h"
#include "library/ui/uploads.h"
#include "platform/gui/picture_reader.h"
#include "platform/prompter.h"
#include "platform/safe_names.h"
#include "platform/test_mode.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include <stdexcept>
#include <utility>

namespace {

void message(const QString& what)
{
    prompter().message(what, PromptButtons::ok, PromptIcon::information);
}

// "TEXT "title"" at level 1, followed by ": REASON" when there is one.
void log_titled(const QString& what, const QString& title, const QString& reason = {})
{
    add_log(with_reason(what + QStringLiteral(" \"") + title + QLatin1Char('"'), reason), 1);
}

// The window the multi window's button caption was "Cancel" for.
bool g_job_button = false;

frm_cover* as_cover(QObject* window)
{
    return qobject_cast<frm_cover*>(window);
}

frm_cover* label_window(const Job& job)
{
    return as_cover(job.label_window());
}

// A print job's window: Multi-Print's hidden cover window, never a window
// the user works in. Made again (laid out in the job's type) when it has
// gone.
frm_cover* hidden_window_for(Job& job)
{
    if (frm_cover* window = as_cover(job.window()))
        return window;
    QWidget* made = nullptr;
    guarded("prepare multiprint cover", [&made] { made = main_host().multiprint_window(); });
    // Without a main window (the engine's tests) the active window serves.
    frm_cover* window = made ? as_cover(made) : active_cover.data();
    job.set_window(window);
    if (window) {
        // Laid out in the job's types, whatever the user has chosen since
        // the job started.
        if (window->last_mode != job.cover_type())
            guarded("layout cover",
                    [window, &job] { layout_cover(window, job.cover_type(), case_type_for(job.cover_type())); });
        window->cover_type = job.media_type();
        window->last_mode = job.cover_type();
        window->last_type = image_arrangement(job.cover_type());
    }
    return window;
}

// The window a row's cover goes into: a print job's own window; for a
// multi-download a window of its own (an empty one the user has open, laid
// out in the job's type, takes the first).
frm_cover* window_for_row(Job& job, const TransferRequest& request)
{
    if (job.kind() == JobKind::print)
        return hidden_window_for(job);
    if (frm_cover* cover = active_cover) {
        const bool shown = cover->shown() && (!cover->sub_window() || !cover->sub_window()->isHidden());
        const bool empty = cover->cover_title.isEmpty() && !cover->has_picture(CoverImage::full) &&
                           !cover->has_picture(CoverImage::left) && !cover->has_picture(CoverImage::right);
        if (shown && empty && cover->last_mode == request.cover_type)
            return cover;
    }
    return open_window_for(request);
}

void next_rows();
void advance(Job& job, frm_cover* window);
void print_step(Job& job, frm_cover* window);

// Prints window for rows (the rows of the sheet) and marks them: "21031"
// when it printed, "21064" when it did not.
void print_rows(Job& job, frm_cover* window, std::initializer_list<int> rows, int titled_by)
{
    // Whatever the outcome, no label waits any more.
    job.set_label_row(-1);
    job.set_label_window(nullptr);
    const QString title = job.row(titled_by).source;
    const bool printed = window && print_job_cover(window, title) == PrintOutcome::printed;
    for (const int row : rows)
        job.set_status(row, get_text(printed ? "21031" : "21064"));
    if (printed)
        add_log(get_text("21068") + QStringLiteral(" \"") + title + QStringLiteral("\" ") + get_text("21031").toLower(),
                1);
    else
        log_titled(get_text("21064"), title);
}

// Why a row of the user's own files printed nothing, for its log line.
QString local_row_unprinted(const frm_cover* cover, const QString& path, bool loaded, PrintOutcome outcome)
{
    if (!cover)
        return QStringLiteral("there is no cover window to print it from");
    // The window's layout takes one full picture: a file that brought none
    // could not be read.
    if (!loaded || (!cover->has_picture(CoverImage::full) && cover->last_type == arrangement_full)) {
        const QString what = what_is_not_a_file(path);
        if (what == QLatin1String("not there"))
            return QStringLiteral("\"") + path + QStringLiteral("\" is not there");
        if (!what.isEmpty())
            return QStringLiteral("\"") + path + QStringLiteral("\" is ") + what;
        QString reason;
        read_picture(path, &reason);
        return QStringLiteral("\"") + path + QStringLiteral("\" could not be read") +
               (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
    }
    // Such a list prints covers of one full picture only: a type that puts
    // each picture into a half of the cover (the jewel case, the split
    // covers, the disc label) takes the file as one half.
    if (!cover->has_picture(CoverImage::full))
        return QStringLiteral("the cover type \"") + cover->last_mode +
               QStringLiteral("\" takes a picture as one half of its cover: a list of your own pictures prints only "
                              "cover types of one full picture");
    switch (outcome) {
    case PrintOutcome::declined:
        return QStringLiteral("its template was declined");
    case PrintOutcome::failed:
        return QStringLiteral("the printer did not take it");
    case PrintOutcome::printed:
    case PrintOutcome::refused:
        break;
    }
    return {};
}

// After its cover went to paper, the job's window holds no cover of a row:
// the next row's cover is named afresh instead of as this one's second
// picture, its assets row goes with it, and the caption no longer names it
// (a window left named after a cover it has let go is taken for that
// cover's by the user, and by the next job for one not to use).
void forget_printed_cover(frm_cover* window)
{
    window->forget_cover_title();
}

// A multi-download gives each label a window of its own: the label that
// waits for its sheet is moved into the window of this row (cover), on the
// left, and this row's label, when one came, goes on the right. The sheet is
// printed from that window, and a later label pairs with it there.
void gather_waiting_label(Job& job, frm_cover* cover)
{
    frm_cover* first = label_window(job);
    if (!cover || !first || first == cover)
        return;
    const QImage waiting = first->picture(first->has_picture(CoverImage::left) ? CoverImage::left : CoverImage::right);
    if (waiting.isNull())
        return;
    const QImage own = cover->picture(cover->has_picture(CoverImage::left) ? CoverImage::left : CoverImage::right);
    cover->set_picture(CoverImage::left, waiting);
    cover->set_image_visible(CoverImage::left, true);
    cover->set_picture(CoverImage::right, own);
    cover->set_image_visible(CoverImage::right, !own.isNull());
    // Its files print (and are deleted) with this sheet.
    cover->fetched_files << std::exchange(first->fetched_files, {});
    // What goes on paper from here on is in this window.
    first->set_picture(CoverImage::left, QImage());
    first->set_picture(CoverImage::right, QImage());
    job.set_label_window(cover);
}

// A disc label that could not be had while the label of row waiting waits
// in its window for the second half of its sheet: the row is marked and
// logged, and the waiting label pairs with the next label that comes, or
// prints alone when no row is left.
void label_row_failed(Job& job, int waiting)
{
    job.set_status(job.position(), get_text("21064"));
    log_titled(get_text("21064"), job.current().source);
    if (!job.is_last()) {
        // The window keeps its label.
        main_host().set_multi_progress(main_host().multi_progress() + 1);
        job.advance();
        next_rows();
        return;
    }
    frm_cover* window = label_window(job);
    print_rows(job, window, {waiting}, waiting);
    if (window)
        window->set_picture(CoverImage::full, QImage());
    advance(job, window);
}

// The cover of the job's row could not be fetched or shown: a job that
// prints goes through the print step (which marks the row), a
// multi-download marks the row with text 21064; both go on with the next.
void row_failed(Job& job, frm_cover* window)
{
    if (job.prints()) {
        print_step(job, window);
        return;
    }
    job.set_status(job.position(), get_text("21064"));
    advance(job, window);
}

void send_row(const TransferRequest& request);

// The answer for a row of the job, or (transferred false) its cover found
// on disk.
void row_answered(const TransferRequest& request, const TransferAnswer& answer, bool transferred = true)
{
    Job* job = running_job();
    if (!job || job->id() != request.job || job->index_of_line(request.job_row) != job->position()) {
        // The job this row was out for has ended: what came stays in the
        // covers folder and goes into no window.
        add_log(QStringLiteral("The cover \"") + request.title +
                    QStringLiteral("\" arrived after its job had ended: it was kept in the covers folder"),
                2);
        return;
    }
    if (!answer.ok) {
        count_stat_event(QStringLiteral("download_failure"));
        // A list of another media's titles (one saved while the media type
        // was DVD, printed under CD) fails row by row at the server: the
        // cover list says why.
        QString reason = answer.reason;
        if (const QString other = other_media_listing(request.title, request.media_type); !other.isEmpty())
            reason = QStringLiteral("the cover list has it as a %1 cover, and the media type is %2")
                         .arg(other, request.media_type);
        main_host().set_status_text(with_reason(get_text("21078"), reason));
        log_titled(get_text("21079"), request.title, reason);
        row_failed(*job, job->kind() == JobKind::print ? hidden_window_for(*job) : label_window(*job));
        return;
    }
    // The usage statistics count the covers the server sent, not those
    // taken from the covers folder.
    if (transferred)
        count_stat_event(QStringLiteral("download_success"));
    main_host().set_status_text(get_text("21073"));
    const bool labels = request.cover_type == cover_mode::disc_label;
    // A label with none waiting before it starts a sheet of two, unless
    // no row is left to complete it.
    const bool first_label = job->prints() && labels && job->label_row() < 0 && !job->is_last();
    frm_cover* window = nullptr;
    if (job->prints() && labels && job->label_row() >= 0 && job->kind() == JobKind::print)
        window = label_window(*job);
    if (!window)
        window = window_for_row(*job, request);
    // The loader logs each file it loads ("Cover loaded").
    start_pause();
    const CoverLoad load = load_into(window, request, first_label);
    stop_pause();
    job = running_job();
    if (!job || job->id() != request.job)
        return;
    const int index = job->position();
    const QString loaded = get_text("21076");
    if (load.refetch && !job->refetched(request.job_row)) {
        // The damaged image was deleted: the row is fetched once more.
        job->note_refetched(request.job_row);
        main_host().set_status_text(get_text("21077"));
        if (job->prints())
            log_titled(loaded + QLatin1Char(' ') + get_text("21072"), request.title);
        TransferRequest again = request;
        again.again = true;
        send_row(again);
        return;
    }
    // A multi-download's row shows its cover came, also one it prints.
    if (load.ok && load.images >= 1 && job->kind() == JobKind::download)
        job->set_status(index, get_text("21028"));
    if (load.ok && load.images == 1) {
        // One disc label of a sheet of two: the next row's label joins it.
        main_host().set_status_text(loaded);
        log_titled(loaded, request.title);
        job->note_arrived(index);
        job->set_label_row(index);
        job->set_label_window(window);
        // The bar counts the sheet once, when it prints.
        job->advance();
        next_rows();
        return;
    }
    if (load.ok && load.images == 2) {
        main_host().set_status_text(loaded);
        job->note_arrived(index);
        if (job->prints()) {
            log_titled(loaded, request.title);
            print_step(*job, window);
        } else {
            advance(*job, window);
        }
        return;
    }
    main_host().set_status_text(get_text("21077"));
    if (job->prints())
        log_titled(loaded + QLatin1Char(' ') + get_text("21072"), request.title);
    row_failed(*job, window);
}

void send_row(const TransferRequest& request)
{
    const auto sent = [](const TransferRequest& r) {
        main_host().set_status_text(get_text("21054"));
        add_log(get_text("21119") + QLatin1Char(' ') + r.server_name, 1);
    };
    const auto answered = [](const TransferRequest& r, const TransferAnswer& a) { row_answered(r, a); };
    switch (transfer().start(request, answered, sent)) {
    case Transfer::Start::sent:
        return;
    case Transfer::Start::queued: {
        const QString held =
            QStringLiteral("The cover list is being downloaded: covers are fetched once it has arrived");
        main_host().set_status_text(held);
        add_log(held + QStringLiteral(": ") + request.server_name, 1);
        return;
    }
    case Transfer::Start::refused:
    case Transfer::Start::unwritten:
    case Transfer::Start::not_started:
        break;
    }
    main_host().set_status_text(get_text("21078"));
    add_log(get_text("21078"), 1);
    TransferAnswer failed;
    row_answered(request, failed);
}

void next_row_once()
{
    Job* job = running_job();
    if (!job || !job->at_row() || (job->kind() != JobKind::download && job->kind() != JobKind::print))
        return;
    const JobRow& row = job->current();
    const QString& mode = job->cover_type();
    if (mode != cover_mode::dvd_full_cover && mode != cover_mode::jewel_case && mode != cover_mode::disc_label) {
        // The job stops at this row, and says why; the status bar no longer
        // says it works through the list. (The print command refuses such
        // a job before it asks; a list named with "/p" gets here.)
        message(get_text("21062"));
        end_running_job();
        set_job_button(false);
        main_host().set_status_text(get_text("21127"));
        return;
    }
    TransferRequest request = cover_request(TransferKind::job_row, row.source, job->media_type(), mode);
    request.job = job->id();
    request.job_row = row.line;
    request.window = job->window();
    if (request.files.isEmpty()) {
        // A title that may not name a file never becomes a path.
        add_log(QStringLiteral("Refused the cover name \"") + request.server_name + QLatin1Char('"'), 2);
        row_failed(*job, job->kind() == JobKind::print ? hidden_window_for(*job) : label_window(*job));
        return;
    }
    if (cover_files_on_disk(request)) {
        row_answered(request, answer_from_disk(), false);
        return;
    }
    send_row(request);
}

void next_rows()
{
    Job* job = running_job();
    if (!job)
        return;
    job->mark_next_due();
    if (job->walking())
        return;
    job->set_walking(true);
    // A row may end the job (and another may start): the walk is this
    // job's, while it runs.
    const quint64 id = job->id();
    const auto walked = [id]() -> Job* {
        Job* running = running_job();
        return running && running->id() == id ? running : nullptr;
    };
    const auto done = qScopeGuard([&walked] {
        if (Job* j = walked()) {
            j->set_walking(false);
            j->take_next_due();
        }
    });
    for (Job* j = walked(); j && j->take_next_due(); j = walked())
        next_row_once();
}

void print_step(Job& job, frm_cover* window)
{
    const auto holds = [window](CoverImage which) { return window && window->has_picture(which); };
    const int row = job.position();
    const bool labels = job.cover_type() == cover_mode::disc_label;
    // The row of a label that waits for this one, when there is one.
    int waiting = labels && job.label_row() >= 0 && job.label_row() < row ? job.label_row() : -1;
    if (waiting >= 0 && !label_window(job)) {
        // Its window was closed before the sheet printed: the label is gone.
        job.set_status(waiting, get_text("21064"));
        log_titled(get_text("21064"), job.row(waiting).source);
        job.set_label_row(-1);
        waiting = -1;
    } else if (waiting >= 0) {
        gather_waiting_label(job, window);
    }
    if (holds(CoverImage::full)) {
        print_rows(job, window, {row}, row);
        forget_printed_cover(window);
    } else if (holds(CoverImage::left) && holds(CoverImage::right)) {
        // Two disc labels share the sheet: the first one's row is marked too.
        if (labels)
            print_rows(job, window, {waiting >= 0 ? waiting : row - 1, row}, row);
        else
            print_rows(job, window, {row}, row);
    } else if (waiting >= 0 && (holds(CoverImage::left) || holds(CoverImage::right))) {
        // This row brought no label; the one that waits is kept.
        label_row_failed(job, waiting);
        return;
    } else if (holds(CoverImage::left) || holds(CoverImage::right)) {
        // The last label of an odd count prints alone; otherwise the row
        // keeps its status.
        if (labels && job.is_last())
            print_rows(job, window, {row}, row);
    } else {
        job.set_status(row, get_text("21064"));
        log_titled(get_text("21064"), job.current().source);
    }
    if (window)
        window->set_picture(CoverImage::full, QImage());
    advance(job, window);
}

void advance(Job& job, frm_cover* window)
{
    main_host().set_multi_progress(main_host().multi_progress() + 1);
    if (window)
        window->update();
    // The cover the job's window held (printed or not) is done with: the
    // next one is named afresh, not joined to it as a second picture would
    // be, and no row of the assets names a cover the window no longer holds.
    if (job.kind() == JobKind::print && window)
        forget_printed_cover(window);
    if (!job.advance()) {
        finish_job();
        return;
    }
    if (job.kind() == JobKind::print && window) {
        // The job's window is made ready for the next cover.
        window->new_cover();
        window->fetched_files.clear();
        window->cover_type = job.media_type();
        window->Template_Type = get_cover_template();
        if (QMdiSubWindow* sub = window->sub_window())
            sub->hide();
        else
            window->hide();
    }
    next_rows();
}

// The sum of the pending counters, wide enough for seven counters at their
// top value.
qint64 pending_sum()
{
    const StatsCounters& s = pending_stats;
    return qint64(s.Downloads) + s.Downloads_Failed + s.ListUpdate + s.ListUpdate_Failed + s.Uploads +
           s.Uploads_Failed + s.Sent_To_Printer;
}

QString without_picture_endings(QString name)
{
    name.remove(QStringLiteral("_full.jpg"));
    name.remove(QStringLiteral(".jpg"));
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name;
}

// Adds one job and its line; false when the queue is full (the status bar
// says so).
bool queue_job(const QString& title, const QString& source)
{
    const int row = add_job(title, source);
    if (row == 0) {
        main_host().set_status_text(get_text("21129"));
        return false;
    }
    main_host().add_multi_row(title, row);
    return true;
}

// The selected files of the file face: folder, "/" and name, shown without
// their picture endings.
void queue_selected_files()
{
    const QString folder = main_host().file_list_folder();
    for (const QString& name : main_host().selected_file_names())
        if (!queue_job(queued_file_title(name), folder + QLatin1Char('/') + name))
            return;
}

}  // namespace

QString queued_file_title(const QString& file_name)
{
    return without_picture_endings(file_name);
}

void queue_selection()
{
    if (multi_upload) {
        // Only while its View item is checked.
        const QAction* item = main_host().menu_item(QStringLiteral("mnu_view_multiupload"));
        if (item && item->isChecked())
            queue_selected_files();
    } else if (settings.Downloads) {
        for (const QString& title : main_host().selected_cover_titles()) {
            if (multi_download && queue_count > 24) {
                // Nothing more happens: the list stays as it was.
                main_host().set_status_text(get_text("21126"));
                return;
            }
            if (!is_safe_cover_name(server_name_of(title))) {
                add_log(QStringLiteral("Refused the cover name \"") + title + QLatin1Char('"'), 2);
                continue;
            }
            if (!queue_job(title, title))
                break;
        }
    } else {
        queue_selected_files();
    }
    main_host().sync_multi_queue();
    main_host().focus_multi_list();
}

QList<JobRow> listed_job_rows()
{
    // The queue follows the list's order first: line i is then queue row
    // i + 1.
    main_host().sync_multi_queue();
    const QList<quint64> lines = main_host().multi_lines();
    QList<JobRow> rows;
    const int count = std::min<int>(queue_rows_in_use(), static_cast<int>(lines.size()));
    for (int r = 1; r <= count; ++r) {
        JobRow row;
        row.line = lines.at(r - 1);
        row.title = queue.at(r, queue_title);
        row.source = queue.at(r, queue_source);
        rows << row;
    }
    return rows;
}

void start_batch()
{
    try {
        // A cover type's layout turns MultiPrint off under a running
        // Multi-Download or Multi-Upload (VHS, the in-lays, ...); their
        // window is in use all the same, and the job the user confirmed
        // runs (it meets its cover type at its first row).
        if (!settings.MultiPrint && !multi_download && !multi_upload)
            return;
        if (multi_upload && !multi_download) {
            start_upload_job();
            return;
        }
        // A job's first request would overwrite the running transfer's (its
        // first row waits for a catalogue request).
        if (refuse(Command::start_catalogue_job))
            return;
        const JobKind kind = multi_download ? JobKind::download : JobKind::print;
        const std::optional<QString> first = main_host().multi_row_title(1);
        if (!first)
            return;
        if (first->isEmpty()) {
            message(get_text(kind == JobKind::download ? "21123" : "21122"));
            return;
        }
        Job& job = start_job(std::make_unique<Job>(kind, listed_job_rows()));
        // What the job does is what was on when it started: a Multi-Download
        // with Multi-Print checked prints each cover too.
        job.set_prints(kind == JobKind::print || multiprint_checked());
        job.set_types(settings.Download_Mode, settings.Mode);
        if (kind == JobKind::print)
            hidden_window_for(job);
        main_host().set_multi_progress_maximum(main_host().multi_row_count());
        main_host().set_status_text(get_text("21063"));
        batch_index = 1;
        set_job_button(true);
        next_rows();
    } catch (const std::exception&) {
        // The attempt ends without a word.
    }
}

void finish_job()
{
    std::unique_ptr<Job> ended;
    {
        Job* job = running_job();
        if (!job)
            return;
        // The job is over before anything follows its summary: closing the
        // multi window below must not stop it a second time.
        ended = std::make_unique<Job>(*job);
        end_running_job();
    }
    const Job& job = *ended;
    set_job_button(false);
    try {
        main_host().set_multi_progress(0);
        main_host().set_status_text(get_text("21057"));
        const int rows = job.row_count();
        const int done = job.done();
        QString text = job.summary();
        if (!job.cancelled().isEmpty()) {
            const QString why = job.name() + QStringLiteral(" cancelled: ") + job.cancelled();
            add_log(why + QStringLiteral(". ") + text, 1);
            text = why + QStringLiteral("\r\n") + text;
        }
        if (job.kind() == JobKind::print || job.kind() == JobKind::local_print)
            note_unprinted_covers(rows - done);
        message(text);
        // A job stopped on the way leaves its window and the list as they
        // are; a local print ends with its box.
        if (job.cancelled().isEmpty()) {
            switch (job.kind()) {
            case JobKind::download:
                main_host().close_multi_window();
                main_host().cascade_child_windows();
                break;
            case JobKind::upload:
                main_host().focus_multi_list();
                break;
            case JobKind::local_print:
                break;
            case JobKind::print:
                // The list stays in its window whatever printed, to be saved
                // or printed again: "Close Batch Printing When It Succeeds"
                // ends the program after a command-line print only, and
                // closing the window here took the user's list with it.
                if (batch_from_wanted)
                    library_services().compare_needed_list(true);
                else
                    main_host().focus_multi_list();
                break;
            }
        }
        if (pending_sum() > 9)
            library_services().send_stats();
    } catch (const std::exception&) {
        message((job.kind() == JobKind::upload ? QStringLiteral("You do not have any Covers to Upload")
                                               : QStringLiteral("You do not have any Covers Loaded to Print")) +
                QStringLiteral("\r\nRefer to the Readme or PDF for help"));
    }
}

void cancel_job(const QString& why)
{
    Job* job = running_job();
    if (!job)
        return;
    job->cancel(why);
    // The row out now is the job's: its Varevu ends, and what it would have
    // brought goes nowhere.
    const TransferRequest* out = transfer().request();
    const TransferRequest* waiting = transfer().waiting();
    if ((out && out->job == job->id()) || (waiting && waiting->job == job->id())) {
        if (out && out->job == job->id())
            transfer().cancel(why);
        else
            transfer().cancel_waiting();
    }
    stop_pause();
    finish_job();
}

void set_job_button(bool running)
{
    // The button starts a job and, while one runs, stops it.
    if (running == g_job_button)
        return;
    g_job_button = running;
    main_host().set_multi_button_running(running);
}

void print_local_queue()
{
    try {
        const std::optional<QString> first = main_host().multi_row_title(1);
        if (!first)
            throw std::runtime_error("the job list is empty");
        if (refuse(Command::start_local_job))
            return;
        Job& job = start_job(std::make_unique<Job>(JobKind::local_print, listed_job_rows()));
        job.set_types(settings.Download_Mode, settings.Mode);
        if (first->isEmpty()) {
            message(get_text("21065"));
        } else {
            main_host().set_multi_progress_maximum(main_host().multi_row_count());
            main_host().set_status_text(get_text("21063"));
            for (int d = 0; d < job.row_count(); ++d) {
                job.set_status(d, get_text("21054"));
                const QString title = without_picture_endings(job.row(d).title);
                // Each file goes into the job's own window, never into one
                // the user works in.
                frm_cover* cover = hidden_window_for(job);
                const bool loaded = load_cover_image(cover, job.row(d).source);
                if (loaded)
                    add_log(QStringLiteral("Loaded file \"") + title + QLatin1Char('"'), 1);
                const PrintOutcome outcome = cover && cover->has_picture(CoverImage::full)
                                                 ? print_job_cover(cover, title)
                                                 : PrintOutcome::refused;
                if (outcome == PrintOutcome::printed) {
                    job.set_status(d, get_text("21031"));
                    add_log(QStringLiteral("Picture \"") + title + QStringLiteral("\" sent to the printer"), 1);
                } else {
                    job.set_status(d, get_text("21064"));
                    log_titled(get_text("21064"), title,
                               local_row_unprinted(cover, job.row(d).source, loaded, outcome));
                }
                if (cover) {
                    cover->set_picture(CoverImage::full, QImage());
                    cover->repaint();
                }
                main_host().set_multi_progress(main_host().multi_progress() + 1);
                main_host().repaint_job_progress();
            }
        }
        finish_job();
    } catch (const std::exception&) {
        end_running_job();
        message(get_text("21066") + QStringLiteral("\r\n") + get_text("21067"));
    }
}

void reset_batch()
{
    end_running_job();
    g_job_button = false;
}
