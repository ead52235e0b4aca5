#include "library/ui/downloads.h"

#include "app/app_state.h"
#include "app/guarded.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/settings.h"
#include "covers/cover_provider.h"
#include "covers/cover_services.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "library/job.h"
#include "library/library_provider.h"
#include "library/library_services.h"
#include "library/meetings.h"
#include "library/transfer.h"
#include "library/ui/batch.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>

namespace {

// The pause while a fetched cover loads (tmr_pause, 500 ms). It lives with
// the main window; without one (tests of the engine alone) with the
// application.
class PauseTimer : public QObject {
public:
    explicit PauseTimer(QObject* parent) : QObject(parent)
    {
        tmr_pause.setInterval(500);
        QObject::connect(&tmr_pause, &QTimer::timeout, this, [this] { tick(); });
    }

    QTimer tmr_pause;

private:
    // Each tick lets a second pass while the program's other events run. It
    // never waits inside the tick: a tick within the second of the one
    // before only returns, so nothing runs nested in the load it
    // accompanies.
    void tick()
    {
        if (m_wait.isValid() && m_wait.elapsed() < 1000)
            return;
        m_wait.start();
    }

    QElapsedTimer m_wait;  // monotonic: no jump at midnight
};

QPointer<PauseTimer> g_pause;

CoverLoader g_loader;

// The user's own download: the window it was started for and what that
// window held then.
struct SingleDownload {
    QPointer<frm_cover> window;
    // The window when it was opened for the download: it goes again when
    // the download brings nothing.
    QPointer<frm_cover> opened;
    // The cover the window named when the download began.
    QString window_held;
    // The cover has been fetched once more after its image would not load.
    bool refetched = false;
};

std::optional<SingleDownload> g_single;

QString cancelled_text()
{
    return QStringLiteral("Download cancelled");
}

QString held_cover_text()
{
    return QStringLiteral("The cover list is being downloaded: covers are fetched once it has arrived");
}

QString idle_caption()
{
    return get_text(settings.MultiPrint ? "21009" : "21013");
}

// Adds "TEXT "title"" to the log at level 1, followed by ": REASON" when
// there is one.
void log_title(const QString& what, const QString& title, const QString& reason = {})
{
    add_log(with_reason(what + QStringLiteral(" \"") + title + QLatin1Char('"'), reason), 1);
}

// The owner's poll lives with the main window, and its progress texts go to
// the status bar.
Transfer& owner()
{
    Transfer& t = transfer();
    t.set_context(transfer_context());
    t.set_progress_handler([](const QString& progress) { main_host().set_status_text(progress); });
    return t;
}

// A window opened for a single download that brought nothing closes again:
// an empty "Cover N" would stand in the assets and the Window menu for a
// cover the user never got. A window that holds something stays.
void close_window_opened_for_single()
{
    if (!g_single)
        return;
    frm_cover* cover = std::exchange(g_single->opened, nullptr);
    if (!cover || !cover->cover_title.isEmpty())
        return;
    for (const CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right})
        if (cover->has_picture(which))
            return;
    // Its number was never the user's: the next window takes it.
    give_back_cover_number(cover);
    cover->force_unload();
}

// The single download is over, whatever its end.
void end_single()
{
    close_window_opened_for_single();
    g_single.reset();
}

// A cover window for the single download, by the rules of the media type,
// set up for the cover type.
void prepare_single_window()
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
    g_single = SingleDownload{};
    g_single->window = active_cover;
    g_single->opened = open_new && active_cover != cover ? active_cover : nullptr;
    if (frm_cover* window = active_cover) {
        g_single->window_held = window->cover_title;
        window->last_mode = settings.Mode;
        window->cover_extended_type = settings.Mode;
    }
}

// The window the single download's cover goes into: the one it was started
// for while that one still waits for it (open, laid out in the type the
// cover was asked in, naming no other cover), else a new one of its own.
frm_cover* single_target(const TransferRequest& request)
{
    frm_cover* window = g_single ? g_single->window.data() : nullptr;
    if (window) {
        const QString& now = window->cover_title;
        const bool other_cover = !now.isEmpty() && now != g_single->window_held;
        if (!other_cover && window->last_mode == request.cover_type)
            return window;
    }
    frm_cover* own = open_window_for(request);
    if (g_single) {
        g_single->window = own;
        g_single->window_held = own ? own->cover_title : QString();
    }
    return own;
}

void send_single(const TransferRequest& request);

// The answer to the user's own download, or (transferred false) its cover
// found on disk.
void single_answered(const TransferRequest& request, const TransferAnswer& answer, bool transferred = true)
{
    if (!answer.ok) {
        count_stat_event(QStringLiteral("download_failure"));
        main_host().set_status_text(with_reason(get_text("21078"), answer.reason));
        log_title(get_text("21079"), request.title, answer.reason);
        main_host().set_download_caption(idle_caption());
        end_single();
        return;
    }
    // The usage statistics count every cover the server sent, and none
    // taken from the covers folder.
    if (transferred)
        count_stat_event(QStringLiteral("download_success"));
    main_host().set_status_text(get_text("21073"));
    main_host().set_download_caption(idle_caption());
    start_pause();
    const CoverLoad load = load_into(single_target(request), request, false);
    stop_pause();
    const QString loaded = get_text("21076");
    if (load.ok && load.images == 2) {
        main_host().set_status_text(loaded);
        log_title(loaded, request.title);
    } else {
        main_host().set_status_text(get_text("21077"));
        log_title(loaded + QLatin1Char(' ') + get_text("21072"), request.title);
    }
    if (load.refetch && g_single) {
        if (!g_single->refetched) {
            // The damaged image was deleted: fetched once more.
            g_single->refetched = true;
            main_host().set_download_caption(get_text("21044"));
            TransferRequest again = request;
            again.again = true;
            send_single(again);
            return;
        }
        main_host().set_status_text(get_text("21077"));
        log_title(get_text("21077"), request.title);
    }
    // A window opened for a cover that never showed goes again.
    end_single();
}

void send_single(const TransferRequest& request)
{
    const auto sent = [](const TransferRequest& r) {
        main_host().set_status_text(get_text("21054"));
        add_log(get_text("21119") + QLatin1Char(' ') + r.server_name, 1);
    };
    const auto answered = [](const TransferRequest& r, const TransferAnswer& a) { single_answered(r, a); };
    switch (owner().start(request, answered, sent)) {
    case Transfer::Start::sent:
        return;
    case Transfer::Start::queued:
        main_host().set_status_text(held_cover_text());
        add_log(held_cover_text() + QStringLiteral(": ") + request.server_name, 1);
        return;
    case Transfer::Start::refused:
        // Asked before the window was chosen; something began since.
        refuse(Command::download);
        break;
    case Transfer::Start::unwritten:
    case Transfer::Start::not_started:
        main_host().set_status_text(get_text("21078"));
        add_log(get_text("21078"), 1);
        break;
    }
    main_host().set_download_caption(idle_caption());
    end_single();
}

void cancel_single_download()
{
    Transfer& t = owner();
    std::optional<TransferRequest> cancelled;
    if (t.running() == TransferKind::cover) {
        // Ends our Varevu: a late answer is nobody's now. The cover's file is
        // left as it is: Varevu's writer gives it a name only once it is
        // whole, so what a cancel can find there is a cover on disk before
        // the fetch or one the fetch finished, never half a file.
        cancelled = t.cancel(QString());
    } else {
        // Nothing was sent for it: the catalogue goes on.
        cancelled = t.cancel_waiting();
    }
    guarded("apply cover type", [] { cover_provider().apply_cover_type(); });
    main_host().set_download_caption(idle_caption());
    main_host().set_status_text(cancelled_text());
    log_title(cancelled_text(), cancelled ? cancelled->title : QString());
    end_single();
}

void open_selected_files()
{
    const QString folder = main_host().file_list_folder();
    for (const QString& name : main_host().selected_file_names()) {
        open_path = folder + QLatin1Char('/') + name;
        guarded("open file", [] { library_provider().open_file(); });
    }
}

}  // namespace

bool single_download_running()
{
    const Transfer& t = transfer();
    return t.running() == TransferKind::cover || (t.waiting() && t.waiting()->kind == TransferKind::cover);
}

void do_download()
{
    if (settings.MultiPrint || multi_download || multi_upload) {
        // A batch mode: the button adds to the list, whatever runs; never a
        // cancel of a download it did not start.
        if (refuse(Command::add_to_list))
            return;
        queue_selection();
        return;
    }
    if (settings.Downloads) {
        if (single_download_running()) {
            cancel_single_download();
            return;
        }
        // Refused before a cover window is chosen or opened for it: the
        // running transfer keeps the window it fills.
        if (refuse(Command::download))
            return;
        const QStringList selected = main_host().selected_cover_titles();
        if (selected.isEmpty() || selected.first().isEmpty()) {
            prompter().message(get_text("21083"), PromptButtons::ok, PromptIcon::information);
            return;
        }
        prepare_single_window();
        download_title(selected.first());
        return;
    }
    if (settings.File_Browser)
        open_selected_files();
}

void download_title(const QString& title)
{
    if (!g_single) {
        g_single = SingleDownload{};
        g_single->window = active_cover;
        g_single->window_held = active_cover ? active_cover->cover_title : QString();
    }
    main_host().set_download_caption(get_text("21044"));
    if (frm_cover* window = g_single->window)
        window->last_mode = settings.Mode;
    TransferRequest request = cover_request(TransferKind::cover, title, settings.Download_Mode, settings.Mode);
    request.window = g_single->window.data();
    const QString& mode = request.cover_type;
    if (mode != cover_mode::dvd_full_cover && mode != cover_mode::jewel_case && mode != cover_mode::disc_label) {
        // A cover type without images of its own on the server.
        prompter().message(get_text("21062"), PromptButtons::ok, PromptIcon::information);
        main_host().set_download_caption(idle_caption());
        end_single();
        return;
    }
    if (request.files.isEmpty()) {
        // A title that may not name a file is never asked for.
        main_host().set_status_text(get_text("21078"));
        log_title(get_text("21079"), title);
        main_host().set_download_caption(idle_caption());
        end_single();
        return;
    }
    if (cover_files_on_disk(request)) {
        single_answered(request, answer_from_disk(), false);
        return;
    }
    send_single(request);
}

void end_transfers(const QString& why)
{
    if (running_job())
        guarded("cancel job", [&why] { cancel_job(why); });
    const bool single = single_download_running();
    const std::optional<TransferRequest> out =
        transfer().request() ? std::optional(*transfer().request()) : std::nullopt;
    transfer().end_all(why);
    if (single && out) {
        const QString told = with_reason(cancelled_text() + QStringLiteral(" \"") + out->title + QLatin1Char('"'), why);
        main_host().set_status_text(told);
        add_log(told, 1);
    }
    g_single.reset();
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

CoverLoad load_into(frm_cover* window, const TransferRequest& request, bool first_label_of_sheet)
{
    const QPointer<frm_cover> before = active_cover;
    if (window)
        active_cover = window;
    CoverLoad load;
    guarded("load downloaded cover", [&] {
        load = g_loader ? g_loader(request, first_label_of_sheet) : load_fetched_cover(request, first_label_of_sheet);
    });
    if (before && before != window)
        active_cover = before;
    return load;
}

frm_cover* open_window_for(const TransferRequest& request)
{
    // The new window is laid out by the cover type and media type of the
    // settings: for this load they are the request's.
    const QString mode = std::exchange(settings.Mode, request.cover_type);
    const QString media = std::exchange(settings.Download_Mode, request.media_type);
    guarded("open cover window", [] { cover_provider().open_cover_window(); });
    settings.Mode = mode;
    settings.Download_Mode = media;
    frm_cover* window = active_cover;
    if (window) {
        window->last_mode = request.cover_type;
        window->last_type = image_arrangement(request.cover_type);
        window->cover_extended_type = request.cover_type;
    }
    return window;
}

bool cover_files_on_disk(const TransferRequest& request)
{
    if (request.files.isEmpty())
        return false;
    for (const QString& file : request.files)
        if (!cover_on_disk(file))
            return false;
    return true;
}

TransferAnswer answer_from_disk()
{
    TransferAnswer answer;
    answer.ok = true;
    return answer;
}

bool cover_on_disk(const QString& path)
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

QObject* transfer_context()
{
    if (!g_pause) {
        QObject* parent = main_host().dialog_owner();
        g_pause = new PauseTimer(parent ? parent : QCoreApplication::instance());
    }
    return g_pause;
}

bool download_pause_active()
{
    return g_pause && g_pause->tmr_pause.isActive();
}

void start_pause()
{
    transfer_context();
    g_pause->tmr_pause.start();
}

void stop_pause()
{
    if (g_pause)
        g_pause->tmr_pause.stop();
}

void set_cover_loader(CoverLoader loader)
{
    g_loader = std::move(loader);
}

void reset_downloads()
{
    delete g_pause.data();
    g_pause = nullptr;
    g_loader = {};
    g_single.reset();
}
