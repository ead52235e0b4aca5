#include "net/http_fetch.h"

#include "net/download_checks.h"
#include "net/transfer_stop.h"
#include "net/url_path.h"
#include "platform/atomic_file.h"

#include <QElapsedTimer>
#include <QUrl>

#include <memory>

namespace net {
namespace {

// The body of one download as it streams in: only a 200 answer's body goes
// to the file (a redirect's or an error page's is dropped), counted against
// the cap and looked at for the kind's check.
struct Body {
    CURL* curl = nullptr;
    AtomicFileWriter* file = nullptr;
    DownloadKind kind = DownloadKind::cover;
    qint64 cap = 0;
    qint64 written = 0;
    QByteArray head;  // the first bytes, for the picture check
    CatalogueMarkerScan catalogue;
    QByteArray* whole = nullptr;  // the whole body, for the caller's own check
    bool over_cap = false;        // the body passed the cap and was cut off
};

size_t write_body(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    const size_t bytes = size * count;
    const auto n = static_cast<qint64>(bytes);
    long status = 0;
    curl_easy_getinfo(body->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
        return bytes;
    // Returning short makes libcurl stop with a write error: a body past its
    // cap is cut off as soon as it passes, announced length or not.
    if (n > body->cap - body->written) {
        body->over_cap = true;
        return 0;
    }
    if (body->head.size() < k_picture_head_bytes)
        body->head.append(data, std::min<qint64>(n, k_picture_head_bytes - body->head.size()));
    if (body->kind == DownloadKind::catalogue)
        body->catalogue.feed(data, n);
    if (!body->file->write(data, n))
        return 0;
    if (body->whole)
        body->whole->append(data, n);
    body->written += n;
    return bytes;
}

bool scheme_is(const QUrl& url, const char* scheme)
{
    return url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
}

// Where a redirect may lead: http or https only, and once on https never
// back to plain http, where anyone on the way could change the file.
bool redirect_allowed(const QUrl& from, const QUrl& to)
{
    if (scheme_is(to, "https"))
        return true;
    return scheme_is(to, "http") && !scheme_is(from, "https");
}

constexpr int k_max_redirects = 5;
constexpr long k_receive_buffer_bytes = 100L * 1024;

}  // namespace

std::optional<QString> web_url(const QString& host, const QString& url_path)
{
    QString rest = host.trimmed();
    QString scheme = QStringLiteral("http://");
    for (const QString& s : {QStringLiteral("http://"), QStringLiteral("https://")}) {
        if (rest.startsWith(s, Qt::CaseInsensitive)) {
            scheme = s;
            rest = rest.mid(s.size());
        }
    }
    if (rest.endsWith('/'))
        rest.chop(1);
    if (!is_host_and_port(rest) || !url_path.startsWith('/'))
        return std::nullopt;
    return scheme + rest + url_path;
}

namespace {

constexpr qint64 k_answer_mib = qint64{1024} * 1024;

// "host" or "host:port" of an address, as the site settings name a host.
QString host_of_url(const QByteArray& url)
{
    const QUrl parsed = QUrl::fromEncoded(url);
    const QString host = parsed.host();
    if (host.isEmpty() || parsed.port() < 0)
        return host;
    return host + QLatin1Char(':') + QString::number(parsed.port());
}

// What the server gave instead of a file, for the account of a failed
// download that the local file did not cause.
QString server_account(CURLcode code, long status, const Body& body, DownloadKind kind, bool refused,
                       const QString& host)
{
    const bool catalogue = kind == DownloadKind::catalogue;
    if (body.over_cap || code == CURLE_FILESIZE_EXCEEDED)
        return QStringLiteral("the server's answer is larger than the %1 %2 may be")
            .arg(body.cap >= k_answer_mib ? QString::number(body.cap / k_answer_mib) + QStringLiteral(" MB")
                                          : QString::number(body.cap / 1024) + QStringLiteral(" KB"),
                 catalogue ? QStringLiteral("a cover list") : QStringLiteral("a cover"));
    if (code == CURLE_PARTIAL_FILE)
        return QStringLiteral("the server's answer was cut short");
    // A server that keeps the connection open and says nothing is told by
    // its name: with two hosts asked, the user learns which one kept him
    // waiting.
    if (code == CURLE_OPERATION_TIMEDOUT)
        return host.isEmpty() ? QStringLiteral("the server did not answer in time")
                              : QStringLiteral("the server %1 did not answer in time").arg(host);
    // Only a connection that never came about is a server not reached: one
    // that answered with what no HTTP client takes (headers without end, a
    // reset mid-answer) was reached, and the user is told so.
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY)
        return QStringLiteral("the server could not be reached");
    if (code != CURLE_OK)
        return QStringLiteral("the server's answer could not be read");
    if (status != 200)
        return QStringLiteral("the server answered HTTP %1").arg(status);
    if (body.written == 0)
        return QStringLiteral("the server's answer was empty");
    if (refused)
        return catalogue ? QStringLiteral("the server's answer is not a whole cover list")
                         : QStringLiteral("the server's answer is not a whole picture");
    return catalogue ? QStringLiteral("the server's answer is not a cover list")
                     : QStringLiteral("the server's answer is not a picture");
}

}  // namespace

bool download_to_file(const QString& url, const QString& local_path, const TransferSettings& settings,
                      DownloadKind kind, const BodyCheck& accept, QString* file_failure, QString* server_failure)
{
    if (file_failure)
        file_failure->clear();
    if (server_failure)
        server_failure->clear();
    // Before the file: a stop removes the temporary file first and then
    // ends the program.
    const TransferScope scope;
    if (stop_requested())
        return false;
    // Never through a link in the target's place, nor over a FIFO or a
    // folder: the download fails and leaves it.
    AtomicFileWriter file;
    // The writer keeps the reason of its first failure (the open, a write
    // of the body, the commit) after it gave up.
    const auto file_failed = [&file, file_failure] {
        if (file_failure)
            *file_failure = file.reason();
        return false;
    };
    if (!file.open(local_path))
        return file_failed();
    if (!init_curl())
        return false;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return false;
    CURL* c = curl.get();
    Body body;
    body.curl = c;
    body.file = &file;
    body.kind = kind;
    body.cap = kind == DownloadKind::catalogue ? settings.catalogue_max_bytes : settings.cover_max_bytes;
    QByteArray whole;
    if (accept)
        body.whole = &whole;

    apply_common_options(c, settings);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one at a time, so that each hop's scheme
    // can be checked before anything is asked of it.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body.cap));
    // Read from the socket in pieces as large as the curl program's own
    // rather than libcurl's 16 KB: a 3 MB cover then takes some thirty reads
    // and polls instead of two hundred of each. libcurl still hands the body
    // on in pieces of at most 16 KB, each checked against the cap.
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, k_receive_buffer_bytes);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    const QByteArray ca_file = settings.ca_file.toLocal8Bit();
    if (!ca_file.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca_file.constData());

    // The time limit holds for the host as a whole, redirects included.
    const qint64 limit_ms = static_cast<qint64>(settings.time_limit_s) * 1000;
    QElapsedTimer clock;
    clock.start();
    // Addresses go to libcurl as they are, already encoded; QUrl only reads
    // their schemes.
    QByteArray current = url.toUtf8();
    long status = 0;
    CURLcode code = CURLE_OK;
    for (int hop = 0;; ++hop) {
        const qint64 left_ms = limit_ms - clock.elapsed();
        if (left_ms <= 0) {
            code = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left_ms));
        curl_easy_setopt(c, CURLOPT_URL, current.constData());
        code = curl_easy_perform(c);
        if (code != CURLE_OK) {
            status = 0;
            break;
        }
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        const char* location = nullptr;
        if (status < 300 || status > 399 || hop == k_max_redirects ||
            curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
            break;
        const QByteArray next(location);
        if (!redirect_allowed(QUrl::fromEncoded(current), QUrl::fromEncoded(next)))
            break;
        current = next;
    }

    // Only a whole 200 answer counts; a 204 or 304 has no file to give, and
    // an empty body is no file either.
    const bool delivered = status == 200 && body.written > 0 &&
                           (kind == DownloadKind::catalogue ? body.catalogue.found() : looks_like_picture(body.head));
    const bool refused = delivered && accept && !accept(whole);
    if (!delivered || refused) {
        file.cancel();
        file_failed();
        if (server_failure && file.reason().isEmpty())
            *server_failure = server_account(code, status, body, kind, refused, host_of_url(current));
        return false;
    }
    return file.commit() || file_failed();
}

}  // namespace net
