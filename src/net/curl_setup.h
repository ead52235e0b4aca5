#pragma once
// The libcurl set-up every transfer shares, without Qt: the limits of
// net/transfer_settings.h (read there from site.ini), the library's
// one-time initialisation and the options every handle gets. Varevu's
// Qt-free cover download and the Qt programs' transfers both go by it.

#include <curl/curl.h>

namespace net {

// The numbers and switches of the site settings (net/transfer_settings.h
// tells what each is); the defaults hold where site.ini has none.
struct TransferLimits {
    long connect_timeout_ms = 15000;
    long low_speed_limit = 100;  // bytes per second
    long low_speed_time = 30;    // seconds
    long time_limit_s = 120;
    long long cover_max_bytes = 32LL << 20;
    long long catalogue_max_bytes = 64LL << 20;
    long long roaming_max_bytes = 8LL << 20;
    bool ftp_passive = false;
    bool debug = false;
};

// libcurl's process-wide initialisation, once; false when it failed.
bool init_curl();

// Timeouts (connect, low speed, the total time limit), no signals (a handle
// must never raise SIGALRM into Qt), the check that stops a transfer when
// the program is asked to end (net/transfer_stop.h), and the debug trace
// when the switch is on.
void apply_common_options(CURL* curl, const TransferLimits& s);

// Frees an easy handle: std::unique_ptr<CURL, CurlDeleter>.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace net
