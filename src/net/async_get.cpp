/*
 * Runs one curl transfer on a worker thread and hands its result back to the owner. start() makes
 * a new shared request and launches the worker, which fills a local body, copies the outcome into
 * the request under its lock, then clears busy and posts finished() to the owner's thread. The
 * readers return empty values until busy is clear. Only the destructor cancels: it sets a flag
 * that curl's progress callback looks at, then joins.
 */
#include "net/async_get.h"

#include <QMetaObject>
#include <QUrl>

#include <mutex>

namespace net {

// What the worker fills in; guarded by the mutex, busy by the atomic.
struct AsyncGet::Request {
    std::mutex lock;
    std::atomic<bool> busy{false};
    std::atomic<bool> cancel{false};
    long status = 0;
    QByteArray body;
    GetError error = GetError::none;
    qint64 cap = 0;
    bool over_cap = false;
};

namespace {

struct Sink {
    QByteArray* body = nullptr;
    qint64 cap = 0;
    bool over_cap = false;
};

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    // Compared with the space left, so the cap itself is still allowed: with cap 10 and 8 bytes
    // held, a chunk of 2 passes and one of 3 stops the transfer.
    if (static_cast<qint64>(bytes) > sink->cap - sink->body->size()) {
        sink->over_cap = true;
        return 0;  // a short write stops the transfer
    }
    sink->body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

int cancel_check(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero return makes curl abort the transfer.
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

bool allowed_scheme(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    const QString scheme = u.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

GetError error_of(CURLcode code, bool over_cap)
{
    // Looked at first, because the short write from collect() arrives here as a write error, which
    // the default case would report as failed.
    if (over_cap)
        return GetError::too_large;
    switch (code) {
    case CURLE_OK:
        return GetError::none;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return GetError::no_connection;
    case CURLE_OPERATION_TIMEDOUT:
        return GetError::timed_out;
    case CURLE_FILESIZE_EXCEEDED:
        return GetError::too_large;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return GetError::refused_scheme;
    default:
        return GetError::failed;
    }
}

}  // namespace

AsyncGet::AsyncGet(qint64 max_bytes, QObject* parent) : QObject(parent), m_max_bytes(max_bytes) {}

AsyncGet::~AsyncGet()
{
    // Set before the join; otherwise the destructor would wait for the transfer to run to its own
    // end.
    if (m_request)
        m_request->cancel = true;
    join();
}

void AsyncGet::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

bool AsyncGet::start(const QString& url)
{
    return start(url, transfer_settings());
}

bool AsyncGet::start(const QString& url, const TransferSettings& settings)
{
    if (busy())
        return false;
    // The last worker may have ended without being joined, and assigning to a joinable std::thread
    // ends the program.
    join();
    m_request = std::make_shared<Request>();
    m_request->cap = m_max_bytes;
    if (!allowed_scheme(url)) {
        m_request->error = GetError::refused_scheme;
        // Queued, so that finished() comes after start() has returned.
        QMetaObject::invokeMethod(this, &AsyncGet::finished, Qt::QueuedConnection);
        return true;
    }
    // Set before the thread exists: set later, it could overwrite the worker's own clearing and
    // leave busy() true for good.
    m_request->busy = true;
    const std::shared_ptr<Request> request = m_request;
    const QByteArray address = QUrl(url).toEncoded();
    // The destructor joins the worker, so this object outlives it.
    AsyncGet* self = this;
    const bool follow = m_follow_redirects;
    m_worker = std::thread([request, address, settings, self, follow] {
        QByteArray body;
        Sink sink{&body, request->cap, false};
        long status = 0;
        // Stays in place when curl or its handle can't be set up, so the request ends as failed.
        CURLcode code = CURLE_FAILED_INIT;
        if (init_curl()) {
            std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
            if (curl) {
                CURL* c = curl.get();
                apply_common_options(c, settings);
                // Our own cancel check in place of the program-end one.
                curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, cancel_check);
                curl_easy_setopt(c, CURLOPT_XFERINFODATA, &request->cancel);
                curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
                curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
                if (follow) {
                    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
                    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
                }
                // Lets curl refuse an announced length over the cap up front; collect() counts the
                // bytes that really arrive.
                curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->cap));
                curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
                curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
                curl_easy_setopt(c, CURLOPT_URL, address.constData());
                const QByteArray ca_file = settings.ca_file.toLocal8Bit();
                if (!ca_file.isEmpty())
                    curl_easy_setopt(c, CURLOPT_CAINFO, ca_file.constData());
                code = curl_easy_perform(c);
                if (code == CURLE_OK)
                    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
            }
        }
        {
            const std::lock_guard<std::mutex> guard(request->lock);
            request->error = error_of(code, sink.over_cap);
            request->status = request->error == GetError::none ? status : 0;
            if (request->error == GetError::none)
                request->body = body;
        }
        // Cleared only after the results are stored, since the readers take a clear flag as the
        // sign that they can be read.
        request->busy = false;
        // A posted call that the object's end overtakes is dropped by Qt.
        if (!request->cancel)
            QMetaObject::invokeMethod(self, &AsyncGet::finished, Qt::QueuedConnection);
    });
    return true;
}

bool AsyncGet::busy() const
{
    return m_request && m_request->busy.load();
}

long AsyncGet::status() const
{
    if (!m_request || busy())
        return 0;
    const std::lock_guard<std::mutex> guard(m_request->lock);
    return m_request->status;
}

QByteArray AsyncGet::body() const
{
    if (!m_request || busy())
        return {};
    const std::lock_guard<std::mutex> guard(m_request->lock);
    return m_request->body;
}

GetError AsyncGet::error() const
{
    if (!m_request || busy())
        return GetError::none;
    const std::lock_guard<std::mutex> guard(m_request->lock);
    return m_request->error;
}

void AsyncGet::wait()
{
    // The results can be read once this returns, but finished() may still be queued until the
    // owner's event loop runs.
    join();
}

}  // namespace net
