#pragma once
// From a row of the update table to the request of its package: the
// address on the update server, the place in the updates folder, the listed
// size and digest. A row that may not be requested (a name that may not
// name a file, a size that is no number, a checksum missing where one is
// required or malformed) gets none: it fails without anything being asked
// of the server.

#include "freshen/update_table.h"
#include "net/package_download.h"

#include <QString>

#include <optional>

namespace freshen {

// What a row's package is, for its size ceiling (net::package_ceiling_bytes):
// the row titled "Freshen" is the helper the updater puts in place, a "Main"
// row a product's program, and every other row an item of a product or of
// the shared folder (a data file).
net::PackageKind package_kind(const update_row& row);

// The request for row's package, or std::nullopt when it may not go out.
// update_server: the shared site.ini's (site_config::freshen_update_server());
// require_checksum: its switch (site_config::freshen_require_checksum());
// updates: the updates folder (updates_folder()), which the caller makes.
std::optional<net::PackageRequest> package_request(const update_row& row, const QString& update_server,
                                                   bool require_checksum, const QString& updates);

}  // namespace freshen
