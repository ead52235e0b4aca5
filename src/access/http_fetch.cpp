/*
 * Builds a web address from a host setting and a path, and downloads an address into a local file
 * through libcurl. The body streams through write_body into a QSaveFile, so the target name
 * changes only when commit() succeeds after a complete transfer. Each earlier return drops the
 * partial data and leaves an existing file as it was.
 */
#include "access/http_fetch.h"

#include <QRegularExpression>
#include <QSaveFile>

#include <memory>

namespace varevu {
namespace {

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

size_t write_body(char* data, size_t size, size_t count, void* user)
{
    auto* file = static_cast<QSaveFile*>(user);
    const size_t bytes = size * count;
    const auto n = static_cast<qint64>(bytes);
    // A short write makes libcurl stop with a write error.
    return file->write(data, n) == n ? bytes : 0;
}

}  // namespace

std::optional<QString> web_url(const QString& host, const QString& url_path)
{
    // Takes a host name or a bracketed IPv6 address with an optional port of one to five digits. A
    // path, user name or space left in the setting makes the match fail.
    static const QRegularExpression authority(
        QStringLiteral(R"(^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\])(?::[0-9]{1,5})?$)"));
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
    if (rest.isEmpty() || !authority.match(rest).hasMatch() || !url_path.startsWith('/'))
        return std::nullopt;
    return scheme + rest + url_path;
}

bool download_to_file(const QString& url, const QString& local_path, const TransferSettings& settings)
{
    QSaveFile file(local_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!init_curl())
        return false;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return false;
    CURL* c = curl.get();
    const QByteArray url_bytes = url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url_bytes.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &file);
    const QByteArray ca_file = settings.ca_file.toLocal8Bit();
    // When no file is set, libcurl keeps its own default certificates.
    if (!ca_file.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca_file.constData());
    apply_common_options(c, settings);

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // The status is tested as well as the result code, so an error page is not committed as the
    // file even if libcurl reports success.
    if (rc != CURLE_OK || status >= 400) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace varevu
