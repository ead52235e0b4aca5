/*
 * Builds a TransferSettings from the site configuration. settings_from does the work through a
 * reader function passed to it, so the two public functions differ only in which configuration
 * they read; nothing is cached, and each call reads the keys again.
 */
#include "net/transfer_settings.h"

#include "app/site_config.h"


namespace net {
namespace {

using SiteValue = QString (*)(const QString& key, const QString& def);

// The whole trimmed text must be a number that fits: " 500 " gives 500, while "500ms", "0", "-5",
// an overflow or a missing key gives def.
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

// Only the word counts, in any case: "true" is on, "1" and "yes" are off.
bool switch_on(SiteValue value, const QString& key)
{
    return value(key, {}).trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

TransferSettings settings_from(SiteValue value)
{
    // Each number's own initial value is passed as its fallback; the switches ignore theirs, so a
    // missing key turns them off.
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
    // Left empty, it makes PackageDownload skip CURLOPT_CAINFO.
    s.ca_file = value(QStringLiteral("tls_ca_file"), {}).trimmed();
    return s;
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

}  // namespace net
