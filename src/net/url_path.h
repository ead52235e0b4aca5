#pragma once
// Names in addresses: a name from outside goes into a server path only
// percent-encoded, so it can neither add a part to the path nor a query;
// a host setting goes into an address only when it is a host and a port;
// a site setting (a bare host or an address with a path) gives addresses
// below it.

#include <QString>
#include <QUrl>

namespace net {

// Text percent-encoded as one value of a query or a path part (UTF-8;
// letters, digits and "-._~" stay as they are).
QString percent_encoded(const QString& text);

// A server path with every part between the "/" percent-encoded (UTF-8;
// letters, digits and "-._~" stay as they are).
QString encode_url_path(const QString& path);

// True when text is a host and an optional port and nothing else: a host
// name of ASCII letters, digits, "." and "-" that begins and ends with a
// letter or digit, or an address in brackets ("[::1]", hex digits, ":" and
// "."), then optionally ":" and one to five digits. Anything more (a user,
// a path, a blank, a line break) is not.
bool is_host_and_port(const QString& text);

// The address of path (starting with "/") below site: a bare host gets
// "http://", a trailing "/" of the site's own path goes, and the site's
// query and fragment are dropped. An invalid QUrl when site is empty, has
// no host or is not an http or https address.
QUrl site_url(const QString& site, const QString& path);

}  // namespace net
