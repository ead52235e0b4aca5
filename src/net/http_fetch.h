#pragma once
// One HTTP download into a local file: the stand-in for the classic "URL to
// file" call. The file is written under a temporary name in the target
// folder and renamed over the final name only when the whole body arrived
// and looks like what was asked for. Everything else leaves the final name
// as it was: any status but 200 (a 204 or 304 delivers no file either), an
// empty body, a body past the kind's size cap, a connection cut before the
// announced length, a host that does not answer within the connect timeout,
// stalls below the low-speed limit or is still sending at the total time
// limit, a cover that is no picture, a catalogue without a section marker,
// a transfer stopped because the program is asked to end
// (net/transfer_stop.h).
// Redirects are followed (at most five) only to http or https, and never
// from https back to plain http.

#include "net/transfer_settings.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace net {

// The address of url_path (beginning with "/", already percent-encoded) on
// a web host setting: a bare host ("example.com", "127.0.0.1:8080") gets
// "http://"; a host written with "http://" or "https://" keeps its scheme,
// and https is checked against the certificates. std::nullopt for an empty
// host or one that is more than a host name (or address) and a port.
std::optional<QString> web_url(const QString& host, const QString& url_path);

// What is being fetched: chooses the size cap and the check of the body.
enum class DownloadKind { cover, catalogue };

// A caller's own check of a body that arrived whole, before it may replace
// the local file (the catalogue: that it reads whole). The body is held in
// memory for it, under the kind's size cap.
using BodyCheck = std::function<bool(const QByteArray& body)>;

// Fetches url into local_path. True when the file is complete under
// local_path; nothing is asked of the server when the temporary file cannot
// be made (a missing folder). With accept, a body it refuses leaves
// local_path as it was, as any other failed download does. file_failure,
// when given, receives the system's account when the failure was the local
// file's ("No space left on device", "is a link") and is emptied otherwise:
// the server is not to blame for those, and another host cannot mend them.
// server_failure, when given, receives the account of any other failure
// (the server answered 404, the answer was cut short, is too large, is no
// cover list) and is emptied otherwise.
bool download_to_file(const QString& url, const QString& local_path, const TransferSettings& settings,
                      DownloadKind kind, const BodyCheck& accept = {}, QString* file_failure = nullptr,
                      QString* server_failure = nullptr);

}  // namespace net
