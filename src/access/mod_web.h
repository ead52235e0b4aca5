#pragma once
// The request run of Varevu: the dispatcher that reads one request from the
// registry values and carries it out, and the HTTP download with its
// fallback from one web host to the other.
//
// Web hosts: main_web_host (index 0, server A) and second_web_host (index 1,
// server B) of the site configuration. The value "server" says which one is
// asked first ("1": B; anything else: A; written "0" when a download run
// finds it absent).

#include "net/http_fetch.h"

#include <QString>

namespace varevu {

// Reads the request and carries it out, writing the result values; the
// run's result value (http_success, upload_success or get_success) is the
// last value written. A request key without any request value writes
// nothing.
void run_request();

// Answers the pending request with the result value its run would write
// last, set to "False", without carrying it out: a download "http_success",
// a cover upload or a send of the wanted list "upload_success", a fetch of
// the wanted list "get_success". The request values are taken in the same
// order as run_request takes them; a key without any writes nothing. Used
// when Varevu will not work for the main program, so that it does not poll
// for an answer that never comes.
void refuse_request();

// Writes the run's result value (http_success, upload_success or
// get_success) as its last write. A request that carried a mark
// ("request_mark") gets it back in "answer_mark" just before; a request
// that was replaced while the run worked (by another run of the main
// program, or a new request of the same run) gets no answer from here:
// its asker waits for its own. A failed run answers "failure_reason" too,
// written before the result value: the system's account when its download
// could not store its file ("No space left on device"), else what the
// first host asked gave in place of the file ("the server 127.0.0.1:8080
// did not answer in time").
void answer_request(const QString& result_value, bool ok);

// Fetches url_path (a server path beginning with "/", percent-encoded) into
// local_path from the current host, and from the other host when that
// fails. Writes "results": the index of the host that delivered, or "-1".
// A success on the other host makes it the current host for the rest of
// the run. kind: a cover image or the catalogue, for the size cap and the
// check that the body is one (a host whose answer is not asks the other);
// accept, when given, is a further check of the whole body, and a body it
// refuses counts as that host's failure.
bool http_download(const QString& url_path, const QString& local_path, net::DownloadKind kind,
                   const net::BodyCheck& accept = {});

}  // namespace varevu
