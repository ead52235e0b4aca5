#pragma once
// Names in addresses: a name from outside goes into a server path only
// percent-encoded, so it can neither add a part to the path nor a query;
// a host setting goes into an address only when it is a host and a port.

#include <QString>

namespace net {

// A server path with every part between the "/" percent-encoded (UTF-8;
// letters, digits and "-._~" stay as they are).
QString encode_url_path(const QString& path);

// True when text is a host and an optional port and nothing else: a host
// name of ASCII letters, digits, "." and "-" that begins and ends with a
// letter or digit, or an address in brackets ("[::1]", hex digits, ":" and
// "."), then optionally ":" and one to five digits. Anything more (a user,
// a path, a blank, a line break) is not.
bool is_host_and_port(const QString& text);

}  // namespace net
