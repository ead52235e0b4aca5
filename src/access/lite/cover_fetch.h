#pragma once
// The cover download of net/http_fetch.h without Qt, for varevu's road
// that loads none (access/lite/varevu_lite.h): the download itself is the
// Qt programs' own (net/download_core.h); here are the address rules of a
// web host setting as the Qt side has them.

#include "net/curl_setup.h"

#include <optional>
#include <string>
#include <string_view>

namespace varevu_lite {

// net::TransferSettings as site.ini sets them.
struct TransferSettings : net::TransferLimits {
    std::string ca_file;
};

// net::web_url: the address of url_path on a web host setting.
std::optional<std::string> web_url(std::string_view host, const std::string& url_path);

// net::download_to_file for a cover: true when the file is complete under
// local_path; file_failure and server_failure as there.
bool download_cover(const std::string& url, const std::string& local_path, const TransferSettings& settings,
                    std::string* file_failure, std::string* server_failure);

}  // namespace varevu_lite
