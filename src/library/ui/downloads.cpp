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
#include "library/cover_list.h"
#include "library/job.h"
#include "library/library_provider.h"
#include "library/library_services.h"
#include "library/media_types.h"
#include "library/meetings.h"
#include "library/transfer.h"
#include "library/ui/batch.h"
#include "library/ui/catalogue_update.h"
#include "platform/bounded_read.h"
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

QString cancelled_text()
{
    return QStringLiteral("Download cancelled");
}

QString held_cover_text()
{
    return QStringLiteral("The cover list is being downloaded: covers are fetched once it has arrived");
}

// A cover type with pictures of its own on the server: only these are
// downloaded.
bool downloadable_type(const QString& mode)
{
    return mode == cover_mode::dvd_full_cover || mode == cover_mode::jewel_case || mode == cover_mode::disc_label;
}

// Says that the chosen cover type is fetched by no download, and where the
// user chooses another: the Cover Templates menu, by the caption it shows.
void refuse_cover_type()
{
    QString menu = get_text("10100");
    // "&&" shows as "&"; a lone "&" only marks the access key.
    menu.replace(QLatin1String("&&"), QChar(0x1));
    menu.remove(QLatin1Char('&'));
    menu.replace(QChar(0x1), QLatin1Char('&'));
    prompter().message(get_text("21062") + QStringLiteral(" The cover type is chosen in the %1 menu.").arg(menu),
                       PromptButtons::ok, PromptIcon::information);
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

frm_cover* window_of(const TransferRequest& request)
{
    return qobject_cast<frm_cover*>(request.window.data());
}

// A window opened for a single download that brought nothing closes again:
// an empty "Cover N" would stand in the assets and the Window menu for a
// cover the user never got. A window that holds something stays.
void close_window_opened_for(const TransferRequest& request)
{
    frm_cover* cover = window_of(request);
    if (!request.window_opened || !cover || !cover->cover_title.isEmpty())
        return;
    for (const CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right})
        if (cover->has_picture(which))
            return;
    // Its number was never the user's: the next window takes it.
    give_back_cover_number(cover);
    cover->force_unload();
}

// The single download is over, whatever its end.
void end_single(const TransferRequest& request)
{
    close_window_opened_for(request);
}

// The window a single download is started for, and whether it was opened
// for it.
struct SingleWindow {
    frm_cover* window = nullptr;
    bool opened = false;
};

// A cover window for the single download, by the rules of the media type,
// set up for the cover type.
SingleWindow prepare_single_window()
{
    frm_cover* cover = active_cover;
    bool open_new = cover == nullptr;
    if (cover) {
        // A window the user cannot see takes no cover: Multi-Print's own,
        // current but never shown, or one the wanted window set aside.
        const bool hidden = cover->sub_window() ? cover->sub_window()->isHidden() : cover->isHidden();
        if (settings.Download_Mode == QLatin1String("CD"))
            open_new = hidden || (cover->has_picture(CoverImage::left) && cover->has_picture(CoverImage::right));
        else
            open_new = hidden || !cover->cover_title.isEmpty();
    }
    SingleWindow target;
    target.window = cover;
    if (open_new) {
        guarded("open cover window", [] { cover_provider().open_cover_window(); });
        // The window just opened is the one the user works in now.
        if (active_cover != cover) {
            target.window = active_cover;
            target.opened = true;
        }
    }
    if (frm_cover* window = target.window) {
        window->last_mode = settings.Mode;
        window->cover_extended_type = settings.Mode;
    }
    return target;
}

// The window the single download's cover goes into: the one its request
// named while that one still waits for it (open, laid out in the type the
// cover was asked in, naming no other cover), else a new one of its own,
// which the request names from then on (a fetch once more goes there too).
frm_cover* single_target(TransferRequest& request)
{
    if (frm_cover* window = window_of(request)) {
        const QString& now = window->cover_title;
        const bool other_cover = !now.isEmpty() && now != request.window_held;
        if (!other_cover && window->last_mode == request.cover_type)
            return window;
    }
    frm_cover* own = open_window_for(request);
    request.window = own;
    request.window_held = own ? own->cover_title : QString();
    // Not the window the download opened: it stays whatever comes.
    request.window_opened = false;
    return own;
}

void send_single(const TransferRequest& request);

// The answer to the user's own download, or (transferred false) its cover
// found on disk.
void single_answered(const TransferRequest& asked, const TransferAnswer& answer, bool transferred = true)
{
    if (!answer.ok) {
        count_stat_event(QStringLiteral("download_failure"));
        main_host().set_status_text(with_reason(get_text("21078"), answer.reason));
        log_title(get_text("21079"), asked.title, answer.reason);
        main_host().set_download_caption(idle_caption());
        end_single(asked);
        return;
    }
    TransferRequest request = asked;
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
    if (load.refetch) {
        if (!request.again) {
            // The damaged image was deleted: fetched once more, into the
            // same window.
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
    end_single(request);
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
    end_single(request);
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
    if (cancelled)
        end_single(*cancelled);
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
        // Refused before a window is opened for a cover that cannot come.
        if (!downloadable_type(settings.Mode)) {
            refuse_cover_type();
            return;
        }
        const SingleWindow target = prepare_single_window();
        download_into(selected.first(), target.window, target.opened);
        return;
    }
    if (settings.File_Browser)
        open_selected_files();
}

void download_title(const QString& title)
{
    download_into(title, active_cover, false);
}

void download_into(const QString& title, frm_cover* window, bool window_opened)
{
    TransferRequest request = cover_request(TransferKind::cover, title, settings.Download_Mode, settings.Mode);
    // The cover goes into this window, whichever the user works in when it
    // comes.
    request.window = window;
    request.window_held = window ? window->cover_title : QString();
    request.window_opened = window_opened;
    if (!downloadable_type(request.cover_type)) {
        // Said before the button offers to cancel what never starts.
        refuse_cover_type();
        main_host().set_download_caption(idle_caption());
        end_single(request);
        return;
    }
    main_host().set_download_caption(get_text("21044"));
    if (window)
        window->last_mode = settings.Mode;
    if (request.files.isEmpty()) {
        // A title that may not name a file is never asked for.
        main_host().set_status_text(get_text("21078"));
        log_title(get_text("21079"), title);
        main_host().set_download_caption(idle_caption());
        end_single(request);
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

namespace {

// Whether a part of the cover list (either section of a media type) has a
// line of the cover's server name and one of the type's picture endings.
bool section_names(const QString& section, const QString& server_name, const MediaType& type)
{
    for (const QStringView line : QStringView(section).split(QLatin1Char('\n'))) {
        QStringView bare = line;
        if (bare.endsWith(QLatin1Char('\r')))
            bare.chop(1);
        if (!bare.startsWith(server_name))
            continue;
        for (const QString& ending : type.images)
            if (bare.size() == server_name.size() + ending.size() && bare.endsWith(ending))
                return true;
    }
    return false;
}

}  // namespace

QString other_media_listing(const QString& title, const QString& media_type)
{
    const QString server_name = server_name_of(title);
    if (server_name.isEmpty())
        return {};
    const BoundedReadResult read = read_bounded_file(cover_list_path(), file_caps::catalogue);
    if (read.status != BoundedRead::ok)
        return {};
    // The cover list is Windows-1252, read here as Latin-1: a title with a
    // sign that code page puts at 0x80 to 0x9F (curly quotes, the euro
    // sign) is not found, and its row keeps the server's reason.
    const QString catalogue = QString::fromLatin1(read.bytes);
    const auto listed_under = [&](const MediaType& type) {
        for (const SectionKind kind : {SectionKind::current, SectionKind::new_})
            if (const std::optional<QString> section = find_cover_section(catalogue, type.name, kind))
                if (section_names(*section, server_name, type))
                    return true;
        return false;
    };
    if (const MediaType* own = find_media_type(media_type); own && listed_under(*own))
        return {};
    for (const MediaType& type : media_types())
        if (type.name != media_type && listed_under(type))
            return type.name;
    return {};
}

CoverLoad load_into(frm_cover* window, const TransferRequest& request, bool first_label_of_sheet)
{
    CoverLoad load;
    guarded("load downloaded cover", [&] {
        load = g_loader ? g_loader(request, window, first_label_of_sheet)
                        : load_fetched_cover(request, window, first_label_of_sheet);
    });
    return load;
}

QString case_type_for(const QString& cover_type)
{
    // A request names no case size: the user's, when he still works in its
    // type; else the type's first.
    return cover_type == settings.Mode ? settings.Case_Type : QString();
}

frm_cover* open_window_for(const TransferRequest& request)
{
    frm_cover* window = nullptr;
    guarded("open cover window", [&] {
        window = open_cover_window(request.cover_type, case_type_for(request.cover_type), request.media_type);
    });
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
}
