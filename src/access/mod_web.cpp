#include "access/mod_web.h"

#include "access/mod_ftp.h"
#include "app/request_values.h"
#include "app/site_config.h"
#include "library/cover_list.h"
#include "library/media_types.h"
#include "net/url_path.h"
#include "platform/folders.h"
#include "platform/safe_names.h"

#include <QFileInfo>
#include <QList>

#include <cstdio>

#include <optional>

namespace varevu {
namespace {

// The state of one run: the host that is asked first. It lives for the whole
// run, so the second image of a pair starts from the host that delivered
// the first.
int g_host_index = 0;

// The mark of the request this run serves, as it was when the run began;
// empty when the request carried none.
QString g_request_mark;

// The system's account of the last local file this run could not store (a
// full disk), or what the server answered in place of a cover list, for the
// answer of a request that failed by it.
QString g_failure_reason;

QString host_of(int index)
{
    return index == 0 ? site_config::main_web_host() : site_config::second_web_host();
}

// file_failure keeps the last account of a local file that could not be
// written: a later host that fails for another reason does not hide it.
// server_failure gets the account of this host's failure when the server
// was to blame, unless an earlier host's is there: the answer carries that
// of the host asked first, the one the user's site names first.
bool fetch_from(int index, const QString& url_path, const QString& local_path, const net::TransferSettings& settings,
                net::DownloadKind kind, const net::BodyCheck& accept, QString* file_failure, QString* server_failure)
{
    const std::optional<QString> url = net::web_url(host_of(index), url_path);
    QString reason;
    QString server;
    const bool ok = url && net::download_to_file(*url, local_path, settings, kind, accept, &reason, &server);
    if (!reason.isEmpty())
        *file_failure = reason;
    if (!server.isEmpty() && server_failure->isEmpty())
        *server_failure = server;
    return ok;
}

// The one line Varevu gives of a download it could not store (a full disk):
// on the standard error stream, which the main program's own goes to. A
// server that did not deliver is said by the result values alone.
void report_file_failure(const QString& local_path, const QString& reason)
{
    const QString kept = QFileInfo::exists(local_path) ? QStringLiteral("The file that was there is kept as it was.")
                                                       : QStringLiteral("Nothing was written.");
    std::fprintf(stderr, "varevu: %s was not downloaded: %s. %s\n", qPrintable(local_path), qPrintable(reason),
                 qPrintable(kept));
}

const QString k_server_folder = QStringLiteral("/content/jacketeersoft/");

// Downloads one file of a cover: server path and local file from the name.
// A name that would leave the cover's folder is refused before any request.
bool download_cover_file(const MediaType& type, const QString& file_name)
{
    const QString local = file_in_folder(media_local_folder(type.name), file_name);
    if (local.isEmpty())
        return false;
    return http_download(type.server_folder + net::encode_url_path(file_name), local, net::DownloadKind::cover);
}

// The catalogue the user has stays until a new one has arrived that reads
// whole: one cut short is no catalogue, and the other host gets its turn.
bool download_catalogue(const QString& server_file)
{
    return http_download(k_server_folder + net::encode_url_path(server_file + ".txt"),
                         folders::app_path() + QStringLiteral("/cover_list.dat"), net::DownloadKind::catalogue,
                         &catalogue_bytes_read_whole);
}

void download_run(const QString& server_file)
{
    const std::optional<QString> file_type = request_value(QStringLiteral("file_type"));
    if (!file_type) {
        answer_request(QStringLiteral("http_success"), false);
        return;
    }
    if (const std::optional<QString> server = request_value(QStringLiteral("server"))) {
        // Only "0" and "1" are defined; any other text asks server A first,
        // where the fallback of other numbers ends up too.
        g_host_index = server->trimmed() == QStringLiteral("1") ? 1 : 0;
    } else {
        write_request_value(QStringLiteral("server"), QStringLiteral("0"));
        g_host_index = 0;
    }

    // The server name becomes part of a local file name: only a safe name
    // is taken, and then nothing is asked of any server for another one.
    if (!is_safe_cover_name(server_file)) {
        answer_request(QStringLiteral("http_success"), false);
        return;
    }

    // The request kind is compared exactly, case-sensitive.
    if (const MediaType* type = find_media_type_by_kind(*file_type)) {
        if (type->images.size() == 1) {
            const bool ok = download_cover_file(*type, server_file + type->images.first());
            answer_request(QStringLiteral("http_success"), ok);
            return;
        }
        write_request_value(QStringLiteral("vcd_image"), QStringLiteral("Downloading 1 of 2"));
        if (!download_cover_file(*type, server_file + type->images.at(0))) {
            answer_request(QStringLiteral("http_success"), false);
            return;
        }
        write_request_value(QStringLiteral("vcd_image"), QStringLiteral("Downloading 2 of 2"));
        const bool ok = download_cover_file(*type, server_file + type->images.at(1));
        answer_request(QStringLiteral("http_success"), ok);
        return;
    }
    if (*file_type == QLatin1String("list")) {
        answer_request(QStringLiteral("http_success"), download_catalogue(server_file));
        return;
    }
    answer_request(QStringLiteral("http_success"), false);
}

}  // namespace

void answer_request(const QString& result_value, bool ok)
{
    if (!g_request_mark.isEmpty()) {
        if (request_value(QStringLiteral("request_mark")).value_or(QString()) != g_request_mark)
            return;
        write_request_value(QStringLiteral("answer_mark"), g_request_mark);
    }
    // A new value beside the result that older main programs never read: a
    // run that failed for a reason of its own computer, or a cover list the
    // server did not give, lets the user read why.
    if (!ok && !g_failure_reason.isEmpty())
        write_request_value(QStringLiteral("failure_reason"), g_failure_reason);
    write_request_value(result_value, bool_text(ok));
}

bool http_download(const QString& url_path, const QString& local_path, net::DownloadKind kind,
                   const net::BodyCheck& accept)
{
    const net::TransferSettings settings = net::transfer_settings();
    QString file_failure;
    QString server_failure;
    if (fetch_from(g_host_index, url_path, local_path, settings, kind, accept, &file_failure, &server_failure)) {
        write_request_value(QStringLiteral("results"), QString::number(g_host_index));
        return true;
    }
    const int other = g_host_index == 0 ? 1 : 0;
    if (fetch_from(other, url_path, local_path, settings, kind, accept, &file_failure, &server_failure)) {
        g_host_index = other;
        write_request_value(QStringLiteral("results"), QString::number(g_host_index));
        return true;
    }
    if (!file_failure.isEmpty()) {
        report_file_failure(local_path, file_failure);
        g_failure_reason = file_failure;
    } else if (!server_failure.isEmpty()) {
        // What the server answered in place of the cover or the cover
        // list, for the user who asked for it: a server that never answers
        // and one that lacks the cover are not the same failure.
        g_failure_reason = server_failure;
    }
    write_request_value(QStringLiteral("results"), QStringLiteral("-1"));
    return false;
}

namespace {

enum class Request { none, download, upload_cover, fetch_list, send_list };

// server_file decides before upload_file, and upload_file before
// covers_needed: a request with several of them is the first in that order.
Request pending_request(std::optional<QString>* server_file = nullptr)
{
    if (std::optional<QString> file = request_value(QStringLiteral("server_file"))) {
        if (server_file)
            *server_file = std::move(file);
        return Request::download;
    }
    if (request_value(QStringLiteral("upload_file")))
        return Request::upload_cover;
    const std::optional<QString> covers_needed = request_value(QStringLiteral("covers_needed"));
    if (!covers_needed)
        return Request::none;
    return *covers_needed == QLatin1String("Retrieve") ? Request::fetch_list : Request::send_list;
}

}  // namespace

void run_request()
{
    g_host_index = 0;
    g_failure_reason.clear();
    g_request_mark = request_value(QStringLiteral("request_mark")).value_or(QString());
    std::optional<QString> server_file;
    switch (pending_request(&server_file)) {
    case Request::download:
        download_run(*server_file);
        break;
    case Request::upload_cover:
        upload_cover();
        break;
    case Request::fetch_list:
        fetch_roaming_list();
        break;
    case Request::send_list:
        send_roaming_list();
        break;
    case Request::none:
        break;
    }
}

void refuse_request()
{
    const char* result = nullptr;
    switch (pending_request()) {
    case Request::download:
        result = "http_success";
        break;
    case Request::upload_cover:
    case Request::send_list:
        result = "upload_success";
        break;
    case Request::fetch_list:
        result = "get_success";
        break;
    case Request::none:
        return;
    }
    write_request_value(QString::fromLatin1(result), bool_text(false));
}

}  // namespace varevu
