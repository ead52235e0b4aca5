/*
 * Turns a row of the update table into a download request, checking the checksum rule, size,
 * address and folder first, so that a request is either complete or not made.
 */
#include "freshen/package_request.h"

#include "freshen/update_list.h"

namespace freshen {

net::PackageKind package_kind(const update_row& row)
{
    // The title is tested before the object, so a row titled "Freshen" counts as the helper even
    // when its object is "Main".
    if (row.title == QStringLiteral("Freshen"))
        return net::PackageKind::helper;
    if (row.object == QStringLiteral("Main"))
        return net::PackageKind::program;
    return net::PackageKind::data_file;
}

std::optional<net::PackageRequest> package_request(const update_row& row, const QString& update_server,
                                                   bool require_checksum, const QString& updates)
{
    if (!net::checksum_allows_request(row.sha256, require_checksum))
        return std::nullopt;
    const std::optional<qint64> kb = listed_kb(row.kb);
    const std::optional<QString> url = net::package_url(update_server, row.app, row.pkg);
    // Both optionals must hold a value before they are dereferenced below.
    if (!kb || !url || updates.isEmpty())
        return std::nullopt;
    net::PackageRequest request;
    request.url = *url;
    request.folder = updates;
    request.pkg = row.pkg;
    request.kb = *kb;
    request.sha256 = row.sha256;
    request.require_checksum = require_checksum;
    request.kind = package_kind(row);
    return request;
}

}  // namespace freshen
