#pragma once
// The cover download of net/http_fetch.h without Qt, for varevu's road
// that loads none (access/lite/varevu_lite.h): the same address rules, the
// same libcurl options and redirects, the same checks of the body, the same
// temporary file made whole before it replaces the cover, and the same
// accounts of a failure, word for word.

#include <optional>
#include <string>

namespace varevu_lite {

// net::TransferSettings as site.ini sets them.
struct TransferSettings {
    long connect_timeout_ms = 15000;
    long low_speed_limit = 100;
    long low_speed_time = 30;
    long time_limit_s = 120;
    long long cover_max_bytes = 32LL << 20;
    bool debug = false;
    std::string ca_file;
};

// net::web_url: the address of url_path on a web host setting.
std::optional<std::string> web_url(std::string_view host, const std::string& url_path);

// net::is_host_and_port.
bool is_host_and_port(std::string_view text);

// QUrl::toPercentEncoding of UTF-8 bytes: all but letters, digits and
// "-._~" as "%XX".
std::string percent_encoded(std::string_view text);

// True when the bytes begin like a picture (net::looks_like_picture).
bool looks_like_picture(std::string_view head);

// net::download_to_file for a cover: true when the file is complete under
// local_path; file_failure and server_failure as there.
bool download_cover(const std::string& url, const std::string& local_path, const TransferSettings& settings,
                    std::string* file_failure, std::string* server_failure);

}  // namespace varevu_lite
