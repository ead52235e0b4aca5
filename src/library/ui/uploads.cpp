#include "library/ui/uploads.h"

#include "app/guarded.h"
#include "app/language.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_fileio.h"
#include "app/site_config.h"
#include "covers/cover_services.h"
#include "library/job.h"
#include "library/meetings.h"
#include "library/transfer.h"
#include "library/ui/batch.h"
#include "library/ui/downloads.h"
#include "library/ui/in_quotes.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/gui/picture_reader.h"
#include "platform/prompter.h"
#include "platform/safe_names.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace {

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
void log_row_result(bool sent, const QString& path)
{
    add_log(get_text(sent ? "21080" : "21081") + QStringLiteral(" \"") + path + QStringLiteral("\" ") +
                get_text("21082") + QLatin1Char(' ') + web_site_name(),
            1);
}

// The picture kinds the server takes, by the endings their names may have.
struct SentKind {
    QByteArray format;  // as picture_file_format names it
    QStringList endings;
};

const QList<SentKind>& jpeg_kind()
{
    static const QList<SentKind> kinds = {{"jpeg", {QStringLiteral(".jpg"), QStringLiteral(".jpeg")}}};
    return kinds;
}

const QList<SentKind>& picture_kinds()
{
    static const QList<SentKind> kinds = {
        {"jpeg", {QStringLiteral(".jpg"), QStringLiteral(".jpeg")}},
        {"gif", {QStringLiteral(".gif")}},
        {"bmp", {QStringLiteral(".bmp")}},
        {"png", {QStringLiteral(".png")}},
    };
    return kinds;
}

// Why the file may not be sent, empty when it may: it must be an existing
// regular file (not a link) whose name is safe for the server and ends as
// one of kinds, and a picture of that kind. Varevu sends whatever it is
// given, so a text file named like a cover would arrive as one.
QString unsendable_reason(const QString& path, const QList<SentKind>& kinds)
{
    if (!QDir::isAbsolutePath(path))
        return QStringLiteral("it is not a full path");
    const QString name = split_path(path).name;
    if (!is_safe_cover_name(name))
        return QStringLiteral("its name cannot be a cover's name on the server");
    const SentKind* kind = nullptr;
    QStringList endings;
    for (const SentKind& k : kinds) {
        endings << k.endings;
        for (const QString& ending : k.endings)
            if (name.endsWith(ending, Qt::CaseInsensitive))
                kind = &k;
    }
    if (!kind)
        return QStringLiteral("its name does not end in ") + endings.join(QStringLiteral(", "));
    // Looked at before anything reads it: a FIFO would make a reader wait.
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("it is a link");
    if (!info.exists())
        return QStringLiteral("it is not there");
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    QString why;
    if (read_picture(path, &why).isNull())
        return QStringLiteral("it does not read as a picture (") + why + QStringLiteral(")");
    const QByteArray format = picture_file_format(path);
    if (format != kind->format)
        return QStringLiteral("it is a picture of the kind ") + QString::fromLatin1(format.toUpper()) +
               QStringLiteral(", not ") + QString::fromLatin1(kind->format.toUpper());
    return {};
}

// What any upload's answer says in the status bar and the log, and counts.
void report_upload(const TransferRequest& request, bool ok)
{
    count_stat_event(QString::fromLatin1(ok ? "upload_success" : "upload_failure"));
    if (ok) {
        main_host().set_status_text(QStringLiteral("Uploaded Successfully to FTP Server"));
        add_log(QStringLiteral("Successfully Uploaded \"") + request.upload_name + QStringLiteral("\" to FTP Server"),
                1);
    } else {
        main_host().set_status_text(QStringLiteral("Upload Failed to FTP Server"));
        add_log(QStringLiteral("Failed to Uploaded \"") + request.upload_name + QStringLiteral("\" to FTP Server"), 1);
    }
}

// Sends request; a Varevu that could not be started (or a request that could
// not be written) answers "False", from the event loop: a Multi-Upload whose
// every start fails goes through its rows one call at a time, never one call
// level per row.
void send(const TransferRequest& request, const AnswerHandler& on_answer)
{
    if (transfer().start(request, on_answer) == Transfer::Start::sent)
        return;
    QTimer::singleShot(0, transfer_context(), [request, on_answer] {
        TransferAnswer failed;
        failed.unanswered = true;
        on_answer(request, failed);
    });
}

void send_upload_row();

// The answer for a Multi-Upload's row.
void upload_row_answered(const TransferRequest& request, const TransferAnswer& answer)
{
    report_upload(request, answer.ok);
    Job* job = running_job();
    if (!job || job->id() != request.job)
        return;
    const int index = job->index_of_line(request.job_row);
    log_row_result(answer.ok, request.title);
    if (answer.ok) {
        append_text_line(request.title + QLatin1Char('"'), uploads_history_path());
        job->set_status(index, get_text("21055"));
    } else {
        job->set_status(index, failed_row_status());
    }
    main_host().set_multi_progress(main_host().multi_progress() + 1);
    if (!job->advance()) {
        guarded("batch summary", [] { finish_job(); });
        return;
    }
    send_upload_row();
}

void send_upload_row()
{
    // Rows that may not be sent are marked and passed over in this loop.
    for (;;) {
        Job* job = running_job();
        if (!job || job->kind() != JobKind::upload || !job->at_row())
            return;
        const JobRow& row = job->current();
        if (row.source.isEmpty()) {
            // An empty row ends the job there, with its summary.
            guarded("batch summary", [] { finish_job(); });
            return;
        }
        const QString why = unsendable_reason(row.source, picture_kinds());
        if (why.isEmpty()) {
            const SplitPath split = split_path(row.source);
            TransferRequest request;
            request.kind = TransferKind::upload;
            request.title = row.source;
            request.upload_folder = split.folder;
            request.upload_name = split.name;
            request.job = job->id();
            request.job_row = row.line;
            main_host().set_status_text(get_text("21071") + QLatin1Char(' ') + QString::number(job->position() + 1) +
                                        QLatin1Char(' ') + get_text("21059") + QLatin1Char(' ') +
                                        QString::number(job->row_count()));
            send(request, upload_row_answered);
            return;
        }
        add_log(QStringLiteral("Not sent (") + why + QStringLiteral("): ") + in_quotes(row.source), 1);
        log_row_result(false, row.source);
        job->set_status(job->position(), failed_row_status());
        main_host().set_multi_progress(main_host().multi_progress() + 1);
        if (!job->advance()) {
            guarded("batch summary", [] { finish_job(); });
            return;
        }
    }
}

// The answer for Tools > Upload a Cover.
void cover_answered(const TransferRequest& request, const TransferAnswer& answer)
{
    report_upload(request, answer.ok);
}

}  // namespace

void upload_cover()
{
    if (refuse(Command::upload_cover))
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Upload a Cover");
    request.filter = qt_filter(QStringLiteral("Jpeg(*.jpg)|*.jpg"));
    // Where the covers are that the user would send.
    request.initial_dir = QDir(folders::covers_path()).path();
    const std::optional<QString> chosen = file_dialogs().open_file(request);
    if (!chosen || chosen->isEmpty())
        return;
    // Asked after the choice too: a transfer may have begun while the
    // dialog was open.
    if (refuse(Command::upload_cover))
        return;
    if (const QString why = unsendable_reason(*chosen, jpeg_kind()); !why.isEmpty()) {
        const QString said = QStringLiteral("The cover was not uploaded: ") + why + QLatin1Char('.');
        main_host().set_status_text(said);
        add_log(QStringLiteral("Not uploaded (") + why + QStringLiteral("): ") + in_quotes(*chosen), 1);
        prompter().message(said + QStringLiteral("\n\n") + *chosen, PromptButtons::ok, PromptIcon::warning);
        return;
    }
    const SplitPath split = split_path(*chosen);
    TransferRequest upload;
    upload.kind = TransferKind::upload;
    upload.title = *chosen;
    upload.upload_folder = split.folder;
    upload.upload_name = split.name;
    main_host().set_status_text(QStringLiteral("Uploading Cover.."));
    main_host().set_status_text(QStringLiteral("Uploading Cover"));
    send(upload, cover_answered);
}

void start_upload_job()
{
    // Its first request would take the running transfer's place.
    if (refuse(Command::start_upload_job))
        return;
    const QList<JobRow> rows = listed_job_rows();
    if (rows.isEmpty())
        return;
    start_job(std::make_unique<Job>(JobKind::upload, rows));
    set_job_button(true);
    send_upload_row();
}
