#include "library/ui/uploads.h"

#include "app/app_state.h"
#include "app/guarded.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/request_values.h"
#include "app/site_config.h"
#include "covers/cover_services.h"
#include "library/job_queue.h"
#include "library/library_services.h"
#include "library/transfer_state.h"
#include "library/ui/batch.h"
#include "library/ui/downloads.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/safe_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <initializer_list>
#include <stdexcept>

namespace {

// The value file_type holds while the roaming wanted list is being sent.
const QString k_wanted_list = QStringLiteral("Covers_Needed");

// The upload poll (tmr_upload, 1000 ms, off at start). It lives with the
// main window; without one (tests of the engine alone) with the
// application.
class UploadTimer : public QObject {
public:
    explicit UploadTimer(QObject* parent) : QObject(parent)
    {
        tmr_upload.setInterval(1000);
        QObject::connect(&tmr_upload, &QTimer::timeout, this, [] { upload_poll_tick(); });
    }

    QTimer tmr_upload;
};

QPointer<UploadTimer> g_timer;

UploadTimer& timer()
{
    if (!g_timer) {
        QObject* parent = main_host().dialog_owner();
        g_timer = new UploadTimer(parent ? parent : QCoreApplication::instance());
    }
    return *g_timer;
}

void start_poll()
{
    timer().tmr_upload.start();
}

void stop_poll()
{
    if (g_timer)
        g_timer->tmr_upload.stop();
}

// The folder of a path (up to and including its last "/") and its name
// (the rest); no "/" gives an empty folder and the whole path as the name.
struct SplitPath {
    QString folder;
    QString name;
};

SplitPath split_path(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return {path.left(slash + 1), path.mid(slash + 1)};
}

// The maker's web site as the log names it: the host of the site's
// address ("www.example.com" for "https://www.example.com/"), or the
// address itself when it has no host.
QString web_site_name()
{
    const QString address = site_config::web_site().trimmed();
    const QString host = QUrl::fromUserInput(address).host();
    return host.isEmpty() ? address : host;
}

QString uploads_history_path()
{
    return folders::app_path() + QStringLiteral("/uploads.hst");
}

// The status a row keeps when its file did not reach the server.
QString failed_row_status()
{
    return get_text("21081") + QStringLiteral(" Tessaly");
}

// Logs "TEXT "path" at site" at level 1, TEXT "21080" or "21081".
void log_row_result(bool sent)
{
    add_log(get_text(sent ? "21080" : "21081") + QStringLiteral(" \"") + current_title + QStringLiteral("\" ") +
                get_text("21082") + QLatin1Char(' ') + web_site_name(),
            1);
}

// Whether a queued file may be sent: an existing regular file (not a link)
// with an image's ending whose name is safe for the server.
bool sendable_file(const QString& path)
{
    static const QStringList endings = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".gif"),
                                        QStringLiteral(".bmp"), QStringLiteral(".png")};
    if (!QDir::isAbsolutePath(path))
        return false;
    const QString name = split_path(path).name;
    if (!is_safe_cover_name(name))
        return false;
    bool image = false;
    for (const QString& ending : endings)
        image = image || name.endsWith(ending, Qt::CaseInsensitive);
    if (!image)
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isSymLink() && info.isFile();
}

// A new request: no old result may end it. A result of the wanted list's
// send that nobody read is taken away with its kind, so the cover is
// reported by its own result.
void clear_old_result()
{
    varevu::delete_request_values({"upload_success"});
    if (varevu::request_text("file_type") == k_wanted_list)
        varevu::delete_request_values({"file_type"});
}

void write_request()
{
    clear_old_result();
    transfer_slot().take(TransferState::upload);
    mark_request();
    varevu::write_request_value(QStringLiteral("upload_path"), upload_path);
    varevu::write_request_value(QStringLiteral("upload_file"), upload_file);
}

// Starts Varevu for the written request and the poll. A Varevu that could
// not be started answers "False" at once: the answer is handled by a call
// queued on the event loop, so that a multi-upload whose every start fails
// goes through its rows one call at a time, never one call level per row.
void send_request()
{
    if (start_varevu()) {
        start_poll();
        return;
    }
    varevu::write_request_value(QStringLiteral("upload_success"), varevu::bool_text(false));
    QTimer::singleShot(0, &timer(), [] { upload_poll_tick(); });
}

// The result of a cover's upload (transfer_result is "True" or not).
void cover_result()
{
    const bool ok = transfer_result == QLatin1String("True");
    count_stat_event(QString::fromLatin1(ok ? "upload_success" : "upload_failure"));
    if (ok) {
        main_host().set_status_text(QStringLiteral("Uploaded Successfully to FTP Server"));
        add_log(QStringLiteral("Successfully Uploaded \"") + upload_file + QStringLiteral("\" to FTP Server"), 1);
    } else {
        main_host().set_status_text(QStringLiteral("Upload Failed to FTP Server"));
        add_log(QStringLiteral("Failed to Uploaded \"") + upload_file + QStringLiteral("\" to FTP Server"), 1);
    }
    stop_poll();
    // The kind goes first: the next row's request is written by
    // upload_finished.
    varevu::delete_request_values({"file_type"});
    if (multi_upload)
        guarded("upload finished", [] { upload_finished(); });
    else
        varevu::delete_request_values({"upload_file", "upload_path", "upload_success"});
}

// The result of the roaming wanted list's send.
void wanted_list_result()
{
    if (transfer_result == QLatin1String("True")) {
        cover_library_services().set_needed_status_text(QStringLiteral("Uploaded Successfully"));
        add_log(QStringLiteral("Successfully Uploaded List to Server"), 1);
    } else {
        cover_library_services().set_needed_status_text(QStringLiteral("Upload Failed"));
        add_log(QStringLiteral("Failed to Upload List to Server"), 1);
    }
    stop_poll();
    varevu::delete_request_values({"upload_success", "file_type"});
    guarded("roaming list sent", [] { library_services().roaming_sent(); });
}

// The step after a row: the progress, then the next row or the summary.
// True when there is a next row (batch_index raised).
bool step_to_next_row()
{
    main_host().set_multi_progress(main_host().multi_progress() + 1);
    if (batch_index >= queue_count) {
        guarded("batch summary", [] { batch_summary(); });
        return false;
    }
    ++batch_index;
    return true;
}

}  // namespace

void upload_cover()
{
    if (!refuse_while_transferring(QStringLiteral("upload the cover after it"), false).isEmpty())
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Upload a Cover");
    request.filter = qt_filter(QStringLiteral("Jpeg(*.jpg)|*.jpg"));
    const std::optional<QString> chosen = file_dialogs().open_file(request);
    if (!chosen || chosen->isEmpty())
        return;
    // Asked after the choice too: a transfer may have begun while the
    // dialog was open.
    if (!refuse_while_transferring(QStringLiteral("upload the cover after it"), false).isEmpty())
        return;
    const SplitPath split = split_path(*chosen);
    upload_path = split.folder;
    upload_file = split.name;
    main_host().set_status_text(QStringLiteral("Uploading Cover.."));
    write_request();
    main_host().set_status_text(QStringLiteral("Uploading Cover"));
    send_request();
}

void upload_next()
{
    // A multi-upload starts here, and its next row is sent once the row
    // before has been answered: another transfer's request is never
    // overwritten.
    if (!refuse_while_transferring(QStringLiteral("upload the cover after it"), false).isEmpty())
        return;
    // Rows that may not be sent are marked and passed over in this loop.
    for (;;) {
        if (batch_index < 1 || batch_index > queue_count)
            return;
        try {
            current_title = queue.at(batch_index, queue_source);
        } catch (const std::out_of_range&) {
            return;
        }
        // An empty row halts the job there.
        if (current_title.isEmpty())
            return;
        const SplitPath split = split_path(current_title);
        upload_path = split.folder;
        upload_file = split.name;
        if (sendable_file(current_title))
            break;
        log_row_result(false);
        main_host().set_multi_row_status(batch_index, failed_row_status());
        if (!step_to_next_row())
            return;
    }
    write_request();
    send_request();
    main_host().set_status_text(get_text("21071") + QLatin1Char(' ') + QString::number(batch_index) + QLatin1Char(' ') +
                                get_text("21059") + QLatin1Char(' ') + QString::number(queue_count));
}

void upload_finished()
{
    transfer_result = varevu::request_text("upload_success");
    if (!transfer_result.isEmpty()) {
        const bool sent = transfer_result == QLatin1String("True");
        log_row_result(sent);
        if (sent) {
            append_text_line(current_title + QLatin1Char('"'), uploads_history_path());
            main_host().set_multi_row_status(batch_index, get_text("21055"));
        } else {
            main_host().set_multi_row_status(batch_index, failed_row_status());
        }
    }
    varevu::delete_request_values({"upload_file", "upload_path", "upload_success"});
    if (step_to_next_row())
        upload_next();
}

void upload_poll_tick()
{
    // Asked before the result is read: a Varevu of ours that had ended by
    // then has written whatever it was going to write.
    const bool may_answer = own_varevu_may_answer();
    transfer_result = varevu::request_text("upload_success");
    // An answer to another request (a Varevu of an earlier run) is not
    // this upload's: its own is waited for.
    if (!transfer_result.isEmpty() && !transfer_slot().answers(varevu::request_text("answer_mark")))
        transfer_result.clear();
    bool unanswered = false;
    if (transfer_result.isEmpty()) {
        if (may_answer)
            return;
        // Ours ended without a word: the upload failed.
        transfer_result = varevu::bool_text(false);
        varevu::write_request_value(QStringLiteral("upload_success"), transfer_result);
        unanswered = true;
    }
    transfer_kind = varevu::request_text("file_type");
    // The slot knows whose answer this is: the wanted list's send or a
    // cover's upload.
    const TransferState served = transfer_slot().state();
    if (unanswered && served == TransferState::roaming_send)
        log_no_answer(QStringLiteral("the wanted list's upload"));
    // The result is read: the slot is free (a multi-upload's next row is
    // sent from here and holds it again).
    if (served == TransferState::upload || served == TransferState::roaming_send)
        transfer_slot().end();
    if (served == TransferState::roaming_send)
        wanted_list_result();
    else
        cover_result();
}

void start_upload_poll()
{
    start_poll();
}

bool upload_poll_active()
{
    return g_timer && g_timer->tmr_upload.isActive();
}

void reset_uploads()
{
    // An upload that was out is forgotten with its poll.
    if (transfer_slot().uploading())
        transfer_slot().end();
    delete g_timer.data();
    g_timer = nullptr;
}
