#pragma once
// Names in addresses: a name from outside goes into a server path only
// percent-encoded, so it can neither add a part to the path nor a query.

#include <QString>

namespace net {

// A server path with every part between the "/" percent-encoded (UTF-8;
// letters, digits and "-._~" stay as they are).
QString encode_url_path(const QString& path);

}  // namespace net
