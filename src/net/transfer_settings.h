#pragma once
// Settings every transfer shares, from the site configuration
// (site.ini in the program folder, section [Site]):
//
//   connect_timeout_ms  milliseconds to wait for a host to accept a
//                       connection (default 15000); also how long an active
//                       FTP transfer waits for the server's data connection
//   low_speed_limit     bytes per second under which a transfer counts as
//   low_speed_time      stalled once it lasts low_speed_time seconds
//                       (defaults 100 and 30): a silent host fails, and a
//                       download goes on to the other web host
//   transfer_time_limit
//                       seconds one transfer may take from one host in all
//                       (default 120): a host that sends just fast enough
//                       never to stall still gives way to the other one
//   cover_max_bytes     the most bytes a transfer may carry, per kind: a
//   catalogue_max_bytes cover image (default 32 MB), the catalogue (64 MB),
//   roaming_max_bytes   the roaming wanted list (8 MB); a file past its cap
//                       fails, whatever the server announced
//   ftp_passive         "True" for passive FTP transfers; default "False",
//                       active transfers like the classic client
//   transfer_debug      "True" writes libcurl's trace of every transfer to
//                       the standard error stream, FTP passwords masked;
//                       default "False"
//   tls_ca_file         a PEM file of the certificates that an https web host
//                       is checked against, when not the system's own set
//
// Plus the shared libcurl set-up: the library's one-time initialisation and
// the options every handle gets.

#include <QString>

#include <curl/curl.h>

namespace net {

struct TransferSettings {
    long connect_timeout_ms = 15000;
    long low_speed_limit = 100;  // bytes per second
    long low_speed_time = 30;    // seconds
    long time_limit_s = 120;
    qint64 cover_max_bytes = qint64(32) << 20;
    qint64 catalogue_max_bytes = qint64(64) << 20;
    qint64 roaming_max_bytes = qint64(8) << 20;
    bool ftp_passive = false;
    bool debug = false;
    QString ca_file;
};

// The settings as site.ini has them now; a value that does not read as a
// positive number keeps its default.
TransferSettings transfer_settings();

// The same keys from Freshen's own site.ini in the shared folder
// (site_config::shared_value): the settings of Freshen's transfers.
TransferSettings shared_transfer_settings();

// libcurl's process-wide initialisation, once; false when it failed.
bool init_curl();

// Timeouts (connect, low speed, the total time limit), no signals (a handle
// must never raise SIGALRM into Qt), the check that stops a transfer when
// the program is asked to end (net/transfer_stop.h), and the debug trace
// when the switch is on.
void apply_common_options(CURL* curl, const TransferSettings& s);

// Frees an easy handle: std::unique_ptr<CURL, CurlDeleter>.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace net
