#pragma once
// One HTTP GET that runs beside the window: the request goes to a worker
// thread, and the caller polls busy() from its timer (or waits for
// finished()). Only http and https addresses are asked; the answer is held
// up to a size cap, and the connect timeout and the low-speed limit of the
// shared transfer settings (net/transfer_settings.h) apply. Redirects are
// not followed unless asked for, and then only to http or https addresses:
// a redirect anywhere else ends the request as a refused scheme.
//
// Each AsyncGet carries one request at a time, and its status and body are
// that request's own: two requests that must not read each other's pages
// use two objects.

#include "net/transfer_settings.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace net {

enum class GetError {
    none,            // an answer arrived (any status)
    refused_scheme,  // not an http or https address (nothing was asked), or a redirect elsewhere
    no_connection,   // the host could not be reached (refused, unknown, connect timeout)
    timed_out,       // stalled below the low-speed limit or past the time limit
    too_large,       // the body passed the size cap
    failed,          // any other transfer failure
};

class AsyncGet : public QObject {
    Q_OBJECT
public:
    // max_bytes: the most body bytes kept; a longer answer fails.
    explicit AsyncGet(qint64 max_bytes = qint64(1) << 20, QObject* parent = nullptr);
    ~AsyncGet() override;
    AsyncGet(const AsyncGet&) = delete;
    AsyncGet& operator=(const AsyncGet&) = delete;

    // Starts a GET of url with the settings as site.ini has them now (or
    // the given ones). False, and nothing started, while a request runs;
    // a refused scheme returns true and ends at once with its error.
    bool start(const QString& url);
    bool start(const QString& url, const TransferSettings& settings);

    // Follows up to five redirects (http and https only) for the requests
    // started from now on.
    void set_follow_redirects(bool follow) { m_follow_redirects = follow; }

    // True from start() until the answer (or the failure) is in.
    bool busy() const;
    // The last request's HTTP status (0 when no answer came), its body
    // (empty on failure) and its failure. Valid when not busy.
    long status() const;
    QByteArray body() const;
    GetError error() const;

    // Waits (blocking the caller) until the request ended; for tests and
    // for the program's end.
    void wait();

signals:
    // Emitted on this object's thread when a request ended.
    void finished();

private:
    struct Request;
    void join();

    qint64 m_max_bytes;
    bool m_follow_redirects = false;
    std::shared_ptr<Request> m_request;
    std::thread m_worker;
};

}  // namespace net
