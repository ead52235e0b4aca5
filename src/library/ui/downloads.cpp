#include "library/ui/downloads.h"

#include "app/app_state.h"
#include "app/guarded.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/request_values.h"
#include "app/settings.h"
#include "covers/cover_provider.h"
#include "covers/cover_services.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "library/job_queue.h"
#include "library/library_provider.h"
#include "library/library_services.h"
#include "library/media_types.h"
#include "library/transfer_state.h"
#include "library/ui/batch.h"
#include "library/ui/catalogue_update.h"
#include "library/ui/multiprint_menu.h"
#include "library/ui/open_files.h"
#include "library/ui/roaming_exchange.h"
#include "library/ui/uploads.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "platform/safe_names.h"
#include "platform/test_mode.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>

namespace {

// The main window's two transfer timers: the download poll (1000 ms) and
// the pause while a fetched cover loads (500 ms). They live with the main
// window; without one (tests of the engine alone) with the application.
class TransferTimers : public QObject {
public:
    explicit TransferTimers(QObject* parent) : QObject(parent)
    {
        tmr_download.setInterval(1000);
        tmr_pause.setInterval(500);
        QObject::connect(&tmr_download, &QTimer::timeout, this, [] { download_poll_tick(); });
        QObject::connect(&tmr_pause, &QTimer::timeout, this, [this] { pause_tick(); });
    }

    QTimer tmr_download;
    QTimer tmr_pause;

private:
    // Each tick of the pause lets a second pass while the program's other
    // events run. It never waits inside the tick: a tick within the second
    // of the one before only returns, so nothing runs nested in the load it
    // accompanies, and the poll is never entered from here.
    void pause_tick()
    {
        if (m_wait.isValid() && m_wait.elapsed() < 1000)
            return;
        m_wait.start();
    }

    QElapsedTimer m_wait;  // monotonic: no jump at midnight
};

QPointer<TransferTimers> g_timers;

// The Varevu processes this program started and has not ended.
QList<qint64> g_varevu_pids;

CoverLoader g_loader;

// The server name of the cover fetched a second time after its image would
// not load; empty when none was.
QString g_refetched;

// An answer for another request has been logged for the request out now.
bool g_foreign_answer_seen = false;

// The cover window a single download was started for: a mode switch on
// its way (Multi-Print's hidden window) does not take its cover.
QPointer<frm_cover> g_single_window;
// That window when it was opened for the download: it goes again when the
// download brings nothing.
QPointer<frm_cover> g_opened_for_single;
// The cover that window named when the download began; none when no window
// was chosen for the download that runs.
std::optional<QString> g_single_window_held;

// The title the user asked for while the catalogue was on its way: its
// download starts once the catalogue's request has ended.
QString g_held_title;

QString cancelled_text()
{
    return QStringLiteral("Download cancelled");
}

QString held_cover_text()
{
    return QStringLiteral("The cover list is being downloaded: covers are fetched once it has arrived");
}

// A window opened for a single download that brought nothing closes again:
// an empty "Cover N" would stand in the assets and the Window menu for a
// cover the user never got. A window that holds something stays.
void close_window_opened_for_single()
{
    g_single_window_held.reset();
    frm_cover* cover = std::exchange(g_opened_for_single, nullptr);
    if (!cover || !cover->cover_title.isEmpty())
        return;
    for (const CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right})
        if (cover->has_picture(which))
            return;
    cover->force_unload();
}

TransferTimers& timers()
{
    if (!g_timers) {
        QObject* parent = main_host().dialog_owner();
        g_timers = new TransferTimers(parent ? parent : QCoreApplication::instance());
    }
    return *g_timers;
}

QString idle_caption()
{
    return get_text(settings.MultiPrint ? "21009" : "21013");
}

// The title the transfer is reported under: the one its request was sent
// for. A print meanwhile names its own cover in current_title.
QString request_title()
{
    const QString& asked = transfer_slot().title();
    return asked.isEmpty() ? current_title : asked;
}

// Adds "TEXT "title"" to the log at level 1, followed by ": REASON" when
// there is one.
void log_title(const QString& what, const QString& reason = {})
{
    add_log(with_reason(what + QStringLiteral(" \"") + request_title() + QLatin1Char('"'), reason), 1);
}

// A catalogue or cover request that our Varevu left unanswered, by what it
// asked for.
void log_unanswered_request(bool catalogue)
{
    if (catalogue) {
        log_no_answer(QStringLiteral("the cover list"));
        return;
    }
    QString what = QLatin1Char('"') + request_title() + QLatin1Char('"');
    if (transfer_slot().state() == TransferState::batch_row)
        what += QStringLiteral(" (row %1 of the batch)").arg(transfer_slot().job_row());
    log_no_answer(what);
}

// The local image of the cover being fetched with the given suffix; empty
// when the server name may not name a file (it never becomes a path then)
// or the media type is unknown.
QString local_image(const QString& suffix)
{
    if (!is_safe_cover_name(server_name) || !find_media_type(settings.Download_Mode))
        return {};
    return media_local_folder(settings.Download_Mode) + server_name + suffix;
}

bool image_on_disk(const QString& path)
{
    if (path.isEmpty())
        return false;
    try {
        return file_exists(path);
    } catch (const FileListingError&) {
        // A folder that cannot be listed: the cover is fetched.
        return false;
    }
}

void stop_download_poll()
{
    if (g_timers)
        g_timers->tmr_download.stop();
}

void start_pause()
{
    timers().tmr_pause.start();
}

void stop_pause()
{
    if (g_timers)
        g_timers->tmr_pause.stop();
}

// A cover window for the single download, by the rules of the media type.
void choose_cover_window()
{
    frm_cover* cover = active_cover;
    bool open_new = cover == nullptr;
    if (cover) {
        if (settings.Download_Mode == QLatin1String("CD")) {
            open_new = cover->has_picture(CoverImage::left) && cover->has_picture(CoverImage::right);
        } else {
            const bool hidden = cover->sub_window() ? cover->sub_window()->isHidden() : cover->isHidden();
            open_new = hidden || !cover->cover_title.isEmpty();
        }
    }
    if (open_new)
        guarded("open cover window", [] { cover_provider().open_cover_window(); });
    g_opened_for_single = open_new && active_cover != cover ? active_cover : nullptr;
}

// The window of a single download, by the rules of the media type, set up
// for the cover type.
void prepare_single_window()
{
    choose_cover_window();
    g_single_window = active_cover;
    g_single_window_held = g_single_window ? g_single_window->cover_title : QString();
    if (frm_cover* cover = active_cover) {
        cover->last_mode = settings.Mode;
        cover->cover_extended_type = settings.Mode;
    }
}

// The user's Download while the catalogue is on its way: the selected title
// waits until the catalogue's request has ended (opening a cover window for
// it now would clear the catalogue's request); meanwhile the button cancels
// it.
void hold_selected_title()
{
    const QStringList selected = main_host().selected_cover_titles();
    if (selected.isEmpty() || selected.first().isEmpty()) {
        prompter().message(get_text("21083"), PromptButtons::ok, PromptIcon::information);
        return;
    }
    g_held_title = selected.first();
    transfer_slot().hold_cover();
    transfer_busy = true;
    main_host().set_download_caption(get_text("21044"));
    main_host().set_status_text(held_cover_text());
    add_log(held_cover_text() + QStringLiteral(": ") + server_name_of(g_held_title), 1);
}

// A held title whose catalogue request was given up is not fetched: the
// user hears so.
void drop_held_title()
{
    if (g_held_title.isEmpty())
        return;
    current_title = std::exchange(g_held_title, QString());
    main_host().set_download_caption(idle_caption());
    log_title(cancelled_text());
}

void cancel_download()
{
    if (transfer_slot().cover_held()) {
        // Nothing was sent for this cover: the catalogue's Varevu, the poll
        // and the files stay as they are.
        if (!g_held_title.isEmpty())
            current_title = std::exchange(g_held_title, QString());
        main_host().set_download_caption(idle_caption());
        transfer_busy = false;
        transfer_slot().drop_waiting();
        log_title(cancelled_text());
        return;
    }
    end_access();
    // A late answer is nobody's now.
    transfer_slot().end();
    g_single_window_held.reset();
    // The cover's file is left as it is: Varevu's writer gives it a name
    // only once it is whole, so what a cancel can find there is a cover on
    // disk before the fetch or one the fetch finished, never half a file.
    guarded("apply cover type", [] { cover_provider().apply_cover_type(); });
    main_host().set_download_caption(idle_caption());
    transfer_busy = false;
    // The request is over: the poll does not wait for an answer that the
    // ended Varevu will never write.
    stop_download_poll();
    log_title(cancelled_text());
}

void open_selected_files()
{
    const QString folder = main_host().file_list_folder();
    for (const QString& name : main_host().selected_file_names()) {
        open_path = folder + QLatin1Char('/') + name;
        guarded("open file", [] { library_provider().open_file(); });
    }
}

// Varevu could not be started for a cover: nothing will answer.
void cover_start_failed()
{
    varevu::delete_request_values({"file_type", "server_file"});
    const bool single = transfer_slot().state() == TransferState::cover;
    transfer_busy = false;
    transfer_slot().end();
    stop_download_poll();
    main_host().set_status_text(get_text("21078"));
    add_log(get_text("21078"), 1);
    main_host().set_download_caption(idle_caption());
    if (single)
        close_window_opened_for_single();
}

// Whether the window chosen for the single download can no longer take its
// cover: it was closed, or it names another cover now (a picture the user
// opened into it while the download was out), which the arrival must not
// replace.
bool single_window_taken()
{
    if (!g_single_window_held)
        return false;
    if (!g_single_window)
        return true;
    const QString& now = g_single_window->cover_title;
    return !now.isEmpty() && now != *g_single_window_held;
}

// The report after the load, and the hand-over to a running job. A cover
// whose image would not load and is being fetched once more (refetching)
// hands over only when that fetch ends.
void report_loaded_cover(bool refetching, bool for_job)
{
    // Only a job's row is printed or counted: a single download that a
    // mode switch met on its way is loaded and reported, nothing more.
    const bool multiprint = for_job && multiprint_checked();
    const bool in_download_job = for_job && multi_download;
    const QString loaded = get_text("21076");
    if (image_loaded_ok && images_loaded == 2) {
        main_host().set_status_text(loaded);
        if (for_job)
            note_row_arrived(batch_index);
        if (multiprint) {
            log_title(loaded);
            guarded("print step", [] { library_services().print_step(); });
        } else if (in_download_job) {
            guarded("batch advance", [] { library_services().batch_advance(); });
        } else {
            log_title(loaded);
        }
        images_loaded = 0;
    } else if (!image_loaded_ok || (images_loaded != 1 && images_loaded != 2)) {
        main_host().set_status_text(get_text("21077"));
        const QString not_loaded = loaded + QLatin1Char(' ') + get_text("21072");
        images_loaded = 0;
        if (multiprint || !in_download_job)
            log_title(not_loaded);
        // A multi-print prints what the window holds, a multi-download
        // marks the row; both go on with the next row.
        if (!refetching && for_job)
            batch_row_failed();
    } else {
        // One disc label of a sheet of two: the next queued cover becomes
        // the second label; nothing else goes on from here.
        main_host().set_status_text(loaded);
        if (multiprint || !in_download_job)
            log_title(loaded);
        if (!for_job)
            return;
        note_row_arrived(batch_index);
        ++batch_index;
        guarded("batch next cover", [] { library_services().batch_next_cover(); });
    }
}

}  // namespace

void do_download()
{
    if (transfer_busy) {
        cancel_download();
        return;
    }
    if (settings.MultiPrint || multi_download || multi_upload) {
        queue_selection();
        return;
    }
    if (settings.Downloads) {
        // Refused before a cover window is chosen or opened for it: the
        // running transfer keeps the window it fills.
        if (!refuse_while_transferring(QStringLiteral("download the cover after it"), true).isEmpty())
            return;
        if (transfer_slot().serves_catalogue()) {
            hold_selected_title();
            return;
        }
        prepare_single_window();
        download_selected();
        return;
    }
    if (settings.File_Browser)
        open_selected_files();
}

void download_selected()
{
    const QStringList selected = main_host().selected_cover_titles();
    if (selected.isEmpty() || selected.first().isEmpty()) {
        prompter().message(get_text("21083"), PromptButtons::ok, PromptIcon::information);
        return;
    }
    download_title(selected.first());
}

void download_title(const QString& title)
{
    main_host().set_download_caption(get_text("21044"));
    // The user's own download: its cover belongs to no job.
    transfer_slot().take(TransferState::cover);
    current_title = title;
    server_name = server_name_of(current_title);
    transfer_slot().name_cover(settings.Mode, settings.Download_Mode);
    // A new choice of the user: the one second fetch after a failed load is
    // its own again.
    g_refetched.clear();

    const QString mode = settings.Mode;
    // A title that may not name a file is never asked for.
    const auto refused = [] {
        main_host().set_status_text(get_text("21078"));
        log_title(get_text("21079"));
        main_host().set_download_caption(idle_caption());
        transfer_slot().end();
        close_window_opened_for_single();
    };
    if (mode == cover_mode::dvd_full_cover || mode == cover_mode::disc_label) {
        local_file =
            local_image(mode == cover_mode::dvd_full_cover ? QStringLiteral("_full.jpg") : QStringLiteral("-cd.jpg"));
        if (local_file.isEmpty())
            refused();
        else if (image_on_disk(local_file))
            finish_from_disk();
        else
            start_download();
    } else if (mode == cover_mode::jewel_case) {
        local_file = local_image(QStringLiteral("-back.jpg"));
        if (local_file.isEmpty()) {
            refused();
            return;
        }
        if (!image_on_disk(local_file)) {
            start_download();
            return;
        }
        local_file = local_image(QStringLiteral("-front.jpg"));
        if (image_on_disk(local_file))
            finish_from_disk();
        else
            start_download();
    } else {
        // A cover type without images of its own on the server.
        prompter().message(get_text("21062"), PromptButtons::ok, PromptIcon::information);
        main_host().set_download_caption(idle_caption());
        transfer_slot().end();
        close_window_opened_for_single();
    }
}

void start_download()
{
    transfer_slot().name_title(current_title);
    if (transfer_slot().serves_catalogue()) {
        // The catalogue's request holds the slot; this one would overwrite
        // it, and the catalogue's answer would be taken for the cover's.
        transfer_slot().hold_cover();
        transfer_busy = true;
        main_host().set_status_text(held_cover_text());
        add_log(held_cover_text() + QStringLiteral(": ") + server_name, 1);
        return;
    }
    varevu::delete_request_values({"file_type", "server_file", "vcd_image", "http_success", "results"});
    main_host().set_status_text(get_text("21054"));
    if (!settings.Download_Mode.isEmpty())
        transfer_kind = settings.Download_Mode.toLower();
    add_log(get_text("21119") + QLatin1Char(' ') + server_name, 1);
    transfer_busy = true;
    mark_request();
    varevu::write_request_value(QStringLiteral("file_type"), transfer_kind);
    varevu::write_request_value(QStringLiteral("server_file"), server_name);
    if (!start_varevu()) {
        cover_start_failed();
        return;
    }
    start_download_poll();
}

void download_poll_tick()
{
    const QString server_file = varevu::request_text("server_file");
    if (!server_file.isEmpty()) {
        // Asked before the result is read: a Varevu that had ended by then
        // has written whatever it was going to write.
        const bool may_answer = own_varevu_may_answer();
        const QString vcd_image = varevu::request_text("vcd_image");
        transfer_result = varevu::request_text("http_success");
        bool unanswered = false;
        // An answer to another request (a Varevu of an earlier run, or one
        // this run gave up) is not this request's: its own is waited for.
        if (!transfer_result.isEmpty() && !transfer_slot().answers(varevu::request_text("answer_mark"))) {
            if (!std::exchange(g_foreign_answer_seen, true))
                add_log(QStringLiteral("An answer for another request was ignored"), 2);
            transfer_result.clear();
        }
        if (transfer_result.isEmpty()) {
            if (may_answer) {
                if (!vcd_image.isEmpty())
                    main_host().set_status_text(vcd_image);
                // End-to-end tests learn from it that a tick read the
                // request's values after something they did.
                test_mode::log(QStringLiteral("poll"), QStringLiteral("no answer yet for ") + server_file);
                return;
            }
            // Our Varevu ended without a word (it was ended, or failed).
            transfer_result = varevu::bool_text(false);
            unanswered = true;
        }
        transfer_busy = false;
        g_foreign_answer_seen = false;
        transfer_kind = varevu::request_text("file_type");
        if (unanswered)
            log_unanswered_request(transfer_kind == QLatin1String("list"));
        stop_download_poll();
        // The answer read is the one taken: download_finished reads it
        // again from the value.
        varevu::write_request_value(QStringLiteral("http_success"), transfer_result);
        if (transfer_kind == QLatin1String("list")) {
            // A cover held for the catalogue keeps its road.
            transfer_slot().end_catalogue();
            cover_list_retrieved();
        } else {
            download_finished();
        }
        return;
    }

    if (transfer_slot().state() == TransferState::roaming_fetch) {
        if (!take_roaming_fetch_answer())
            return;
        stop_download_poll();
        roaming_fetch_finished();
        return;
    }

    stop_download_poll();
    if (transfer_slot().serves_catalogue()) {
        // The catalogue's request is gone from the slot: no answer will
        // come to it, and no cover's answer is in it.
        add_log(QStringLiteral("The cover list request was gone before its answer"), 1);
        transfer_result = varevu::bool_text(false);
        transfer_slot().end_catalogue();
        cover_list_retrieved();
        return;
    }
    download_finished();
}

void download_finished()
{
    // A row of a job, or a call from the engine's own roads (not a single
    // download the user started).
    const bool for_job = transfer_slot().cover_road() != TransferState::cover;
    // The cover is loaded, reported and handed to its job under the title
    // it was asked for, also after a print named another cover meanwhile.
    current_title = request_title();
    QString reason;
    if (transfer_slot().serves_catalogue()) {
        // Only a cover found on disk ends while the catalogue's request is
        // out (a cover to fetch waits behind it): the request values are
        // the catalogue's, and its answer still has to come to them.
        transfer_result = varevu::bool_text(true);
    } else {
        transfer_result = varevu::request_text("http_success");
        if (transfer_result.isEmpty())
            transfer_result = varevu::bool_text(false);
        reason = varevu::request_text("failure_reason");
        varevu::delete_request_values({"server_file", "http_success", "file_type", "failure_reason"});
    }

    if (transfer_result != QLatin1String("True")) {
        count_stat_event(QStringLiteral("download_failure"));
        main_host().set_status_text(with_reason(get_text("21078"), reason));
        log_title(get_text("21079"), reason);
        main_host().set_download_caption(idle_caption());
        transfer_slot().end();
        // A running job goes on with its next row.
        if (for_job)
            batch_row_failed();
        else
            close_window_opened_for_single();
        return;
    }

    // The catalogue's answer is still read by the poll.
    if (!transfer_slot().serves_catalogue())
        stop_download_poll();
    // The usage statistics count every cover the server sent.
    count_stat_event(QStringLiteral("download_success"));
    main_host().set_status_text(get_text("21073"));
    start_pause();
    if (for_job && settings.MultiPrint) {
        // The batch has named the cover's image files already.
        add_log(get_text("21074") + QStringLiteral(" \"") + local_file + QLatin1Char('"'), 1);
    } else {
        main_host().set_download_caption(idle_caption());
    }
    // A single download's cover goes into the window it was started for,
    // also when a mode switch made another window the active one meanwhile;
    // into a window of its own when that one is gone or holds another cover
    // now.
    const QPointer<frm_cover> active_before = active_cover;
    bool into_own_window = false;
    if (!for_job && single_window_taken()) {
        guarded("open cover window", [] { cover_provider().open_cover_window(); });
        g_single_window = active_cover;
        g_single_window_held = g_single_window ? g_single_window->cover_title : QString();
    } else {
        into_own_window = !for_job && g_single_window && g_single_window != active_cover;
    }
    if (into_own_window)
        active_cover = g_single_window;
    guarded("load downloaded cover", [] {
        if (g_loader)
            g_loader(current_title);
        else
            load_fetched_cover();
    });
    if (into_own_window && active_before)
        active_cover = active_before;
    stop_pause();
    // A fetch once more (the image would not load) is running now, for the
    // same road; otherwise the slot is free before a job sends its next row.
    const bool refetching = transfer_busy;
    if (!refetching) {
        transfer_slot().end();
        if (!for_job)
            g_single_window_held.reset();
    }
    report_loaded_cover(refetching, for_job);
}

void finish_from_disk()
{
    // The classic road: the answer "True" in the slot, read back as if
    // Varevu had written it. The catalogue's request values are not this
    // cover's to write.
    if (!transfer_slot().serves_catalogue())
        varevu::write_request_value(QStringLiteral("http_success"), varevu::bool_text(true));
    download_finished();
}

void end_access()
{
    const QList<qint64> pids = std::exchange(g_varevu_pids, {});
    for (const qint64 pid : pids)
        launcher().end(pid);
}

bool own_varevu_may_answer()
{
    if (g_varevu_pids.isEmpty())
        return true;
    for (const qint64 pid : g_varevu_pids)
        if (launcher().is_running(pid))
            return true;
    return false;
}

void stop_transfer_timers()
{
    // A request that was sent is still answered: its poll reads the answer
    // and ends it. A catalogue request goes on too: Varevu puts the new
    // list in place only once it has arrived whole, and at a first start
    // there is no list from before to fall back on.
    TransferSlot& slot = transfer_slot();
    const bool catalogue_out = slot.serves_catalogue() && download_poll_active();
    // A cover that was sent (not one waiting for the catalogue) is still
    // answered: its poll reads the answer and ends the download. So is the
    // roaming wanted list's fetch.
    const bool cover_out = ((transfer_busy && !slot.cover_held() && !slot.serves_catalogue()) ||
                            slot.state() == TransferState::roaming_fetch) &&
                           download_poll_active();
    if (!cover_out && !catalogue_out)
        stop_download_poll();
    stop_pause();
    // The cover window is cleared with its job: a row still out arrives
    // for nobody's job.
    slot.disown_job();
    // A cover held for the catalogue's end belonged to the cleared window:
    // it is given up, and said so; the catalogue goes on to its answer.
    if (catalogue_out && slot.cover_held()) {
        slot.drop_waiting();
        transfer_busy = false;
        drop_held_title();
    }
}

bool start_varevu()
{
    // Those that have ended are forgotten.
    g_varevu_pids.removeIf([](qint64 pid) { return !launcher().is_running(pid); });
    const QString program = folders::program_path(QStringLiteral("varevu"));
    if (program.isEmpty())
        return false;
    const qint64 pid = launcher().start(program, {QStringLiteral("jacketeer")}, true);
    if (pid < 0)
        return false;
    g_varevu_pids.append(pid);
    return true;
}

void mark_request()
{
    varevu::delete_request_value(QStringLiteral("answer_mark"));
    varevu::delete_request_value(QStringLiteral("failure_reason"));
    varevu::write_request_value(QStringLiteral("request_mark"), transfer_slot().send());
}

void start_download_poll()
{
    timers().tmr_download.start();
}

QString with_reason(const QString& text, const QString& reason)
{
    if (reason.isEmpty())
        return text;
    QString head = text;
    if (head.endsWith(QLatin1Char('.')))
        head.chop(1);
    return head + QStringLiteral(": ") + reason;
}

void log_no_answer(const QString& request)
{
    add_log(
        with_reason(QStringLiteral("No answer for ") + request, QStringLiteral("our Varevu ended without writing one")),
        1);
}

bool transfer_running()
{
    const TransferSlot& slot = transfer_slot();
    return slot.serves_catalogue() || transfer_busy || slot.uploading() || download_poll_active() ||
           upload_poll_active();
}

QString refuse_while_transferring(const QString& what, bool waits_for_catalogue)
{
    const TransferSlot& slot = transfer_slot();
    const bool uploading = slot.uploading() || upload_poll_active();
    const bool downloading =
        (transfer_busy && !slot.cover_held()) || (download_poll_active() && !slot.serves_catalogue());
    const bool catalogue = slot.serves_catalogue() && !waits_for_catalogue;
    if (!uploading && !downloading && !catalogue)
        return {};
    const QString running = uploading     ? QStringLiteral("Upload running: ")
                            : downloading ? QStringLiteral("Download running: ")
                                          : QStringLiteral("Cover list downloading: ");
    const QString why = running + what;
    main_host().set_status_text(why);
    add_log(why, 1);
    return why;
}

void release_held_cover()
{
    if (!transfer_slot().release_held())
        return;
    if (!g_held_title.isEmpty()) {
        // The user's Download, as if pressed now, unless he has left the
        // single download's work mode meanwhile.
        current_title = std::exchange(g_held_title, QString());
        transfer_busy = false;
        if (!settings.Downloads || settings.MultiPrint || multi_download || multi_upload) {
            // Nothing goes out for it: the slot is free.
            transfer_slot().end();
            main_host().set_download_caption(idle_caption());
            main_host().set_status_text(cancelled_text());
            log_title(cancelled_text());
            return;
        }
        prepare_single_window();
        download_title(current_title);
        return;
    }
    if (!settings.MultiPrint)
        main_host().set_download_caption(get_text("21044"));
    start_download();
}

QObject* transfer_context()
{
    return &timers();
}

void refetch_after_failed_load()
{
    if (!g_refetched.isEmpty() && g_refetched == server_name) {
        g_refetched.clear();
        main_host().set_status_text(get_text("21077"));
        log_title(get_text("21077"));
        return;
    }
    g_refetched = server_name;
    if (!settings.MultiPrint)
        main_host().set_download_caption(get_text("21044"));
    start_download();
}

bool download_poll_active()
{
    return g_timers && g_timers->tmr_download.isActive();
}

bool download_pause_active()
{
    return g_timers && g_timers->tmr_pause.isActive();
}

void set_cover_loader(CoverLoader loader)
{
    g_loader = std::move(loader);
}

void reset_downloads()
{
    delete g_timers.data();
    g_timers = nullptr;
    g_varevu_pids.clear();
    g_loader = {};
    g_refetched.clear();
    g_foreign_answer_seen = false;
    g_single_window = nullptr;
    g_opened_for_single = nullptr;
    g_single_window_held.reset();
    g_held_title.clear();
}
