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
// The numbers and the libcurl set-up they go into are the Qt-free
// net/curl_setup.h, which Varevu's Qt-free road shares.

#include "net/curl_setup.h"

#include <QString>

namespace net {

struct TransferSettings : TransferLimits {
    QString ca_file;
};

// The settings as site.ini has them now; a value that does not read as a
// positive number keeps its default.
TransferSettings transfer_settings();

// The same keys from Freshen's own site.ini in the shared folder
// (site_config::shared_value): the settings of Freshen's transfers.
TransferSettings shared_transfer_settings();

}  // namespace net
