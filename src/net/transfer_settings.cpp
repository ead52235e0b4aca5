#include "net/transfer_settings.h"

#include "app/site_config.h"
#include "net/transfer_stop.h"

#include <QByteArray>

#include <cstdio>
#include <mutex>

namespace net {
namespace {

using SiteValue = QString (*)(const QString& key, const QString& def);

long positive_number(SiteValue value, const QString& key, long def)
{
    bool ok = false;
    const long v = value(key, {}).trimmed().toLong(&ok);
    return ok && v > 0 ? v : def;
}

qint64 positive_size(SiteValue value, const QString& key, qint64 def)
{
    bool ok = false;
    const qint64 v = value(key, {}).trimmed().toLongLong(&ok);
    return ok && v > 0 ? v : def;
}

bool switch_on(SiteValue value, const QString& key)
{
    return value(key, {}).trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

TransferSettings settings_from(SiteValue value)
{
    TransferSettings s;
    s.connect_timeout_ms = positive_number(value, QStringLiteral("connect_timeout_ms"), s.connect_timeout_ms);
    s.low_speed_limit = positive_number(value, QStringLiteral("low_speed_limit"), s.low_speed_limit);
    s.low_speed_time = positive_number(value, QStringLiteral("low_speed_time"), s.low_speed_time);
    s.time_limit_s = positive_number(value, QStringLiteral("transfer_time_limit"), s.time_limit_s);
    s.cover_max_bytes = positive_size(value, QStringLiteral("cover_max_bytes"), s.cover_max_bytes);
    s.catalogue_max_bytes = positive_size(value, QStringLiteral("catalogue_max_bytes"), s.catalogue_max_bytes);
    s.roaming_max_bytes = positive_size(value, QStringLiteral("roaming_max_bytes"), s.roaming_max_bytes);
    s.ftp_passive = switch_on(value, QStringLiteral("ftp_passive"));
    s.debug = switch_on(value, QStringLiteral("transfer_debug"));
    s.ca_file = value(QStringLiteral("tls_ca_file"), {}).trimmed();
    return s;
}

// libcurl's trace of a transfer, with the argument of an FTP "PASS" command
// replaced: the password never reaches the stream in clear. Data is not
// shown, only the protocol lines and libcurl's own remarks.
int debug_trace(CURL*, curl_infotype type, char* data, size_t size, void*)
{
    const char* prefix = nullptr;
    switch (type) {
    case CURLINFO_TEXT:
        prefix = "* ";
        break;
    case CURLINFO_HEADER_IN:
        prefix = "< ";
        break;
    case CURLINFO_HEADER_OUT:
        prefix = "> ";
        break;
    default:
        return 0;
    }
    QByteArray text(data, static_cast<qsizetype>(size));
    if (type == CURLINFO_HEADER_OUT && text.left(5).compare("PASS ", Qt::CaseInsensitive) == 0)
        text = "PASS ****\r\n";
    std::fprintf(stderr, "%s%s", prefix, text.constData());
    if (!text.endsWith('\n'))
        std::fputc('\n', stderr);
    return 0;
}

// libcurl asks at every turn of a transfer, and about once a second while a
// host sends nothing: a non-zero answer aborts the transfer.
int stop_check(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return stop_requested() ? 1 : 0;
}

}  // namespace

TransferSettings transfer_settings()
{
    return settings_from(&site_config::value);
}

TransferSettings shared_transfer_settings()
{
    return settings_from(&site_config::shared_value);
}

bool init_curl()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

void apply_common_options(CURL* curl, const TransferSettings& s)
{
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, s.connect_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, s.low_speed_limit);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, s.low_speed_time);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, s.time_limit_s);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stop_check);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (s.debug) {
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, debug_trace);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    }
}

}  // namespace net
