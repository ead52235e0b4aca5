#include "net/package_download.h"

#include "net/http_fetch.h"
#include "net/transfer_stop.h"
#include "net/url_path.h"
#include "platform/atomic_file.h"
#include "platform/safe_names.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace net {

// What the worker fills in: busy, cancel and received by the atomics, the
// rest under the mutex.
struct PackageDownload::Job {
    std::mutex lock;
    std::atomic<bool> busy{false};
    std::atomic<bool> cancel{false};
    std::atomic<qint64> received{0};
    PackageResult result = PackageResult::ok;
    long status = 0;
    QString saved;
    QString reason;
};

namespace {

constexpr qsizetype k_max_name = 64;

constexpr qint64 k_mib = qint64{1024} * 1024;

// The names of the temporary files earlier versions downloaded into:
// k_temporary_prefix + PKG + "-" + the six letters or digits mkostemp put in
// place of "XXXXXX". The prefix is there so that no file of a user's looks
// like one.
const QString k_temporary_prefix = QStringLiteral(".freshen-download-");
constexpr qsizetype k_temporary_suffix = 6;

// The package while the body streams in, through the shared whole-file
// writer: it has no name until the commit renames it to the package's, so a
// run ended by force leaves nothing in the updates folder. A link in the
// package's place is replaced, not followed.
class TempFile {
public:
    explicit TempFile(const QString& target)
    {
        m_ok = m_file.open(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                           AtomicFileWriter::Replaces::file_or_link);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool ok() const { return m_ok; }
    // The system's account of the failure to make, write or keep the file
    // ("No space left on device"); empty while none failed.
    QString reason() const { return m_file.reason(); }

    bool write(const char* data, size_t size) { return m_file.write(data, static_cast<qsizetype>(size)); }

    // Flushes the file to the disk and renames it to the package's name.
    bool commit() { return m_file.commit(); }

private:
    AtomicFileWriter m_file;
    bool m_ok = false;
};

// The body as it streams in: only a 200 answer's body goes to the file;
// every body counts against the cap.
struct PackageBody {
    CURL* curl = nullptr;
    TempFile* file = nullptr;
    qint64 cap = 0;
    qint64 seen = 0;  // all body bytes, whatever the status
    bool over_cap = false;
    bool write_failed = false;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    std::atomic<qint64>* received = nullptr;
    std::function<void(qint64)> report;
};

size_t write_package_body(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<PackageBody*>(user);
    const size_t bytes = size * count;
    const auto n = static_cast<qint64>(bytes);
    // Returning short makes libcurl stop with a write error: a body past its
    // cap is cut off as soon as it passes, announced length or not.
    if (n > body->cap - body->seen) {
        body->over_cap = true;
        return 0;
    }
    body->seen += n;
    long status = 0;
    curl_easy_getinfo(body->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
        return bytes;
    if (!body->file->write(data, bytes)) {
        body->write_failed = true;
        return 0;
    }
    body->hash.addData(QByteArrayView(data, n));
    const qint64 total = body->received->fetch_add(n) + n;
    body->report(total);
    return bytes;
}

int stop_or_cancel_check(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(user)->load() || stop_requested() ? 1 : 0;
}

}  // namespace

QString result_name(PackageResult result)
{
    switch (result) {
    case PackageResult::ok:
        return QStringLiteral("ok");
    case PackageResult::http_status:
        return QStringLiteral("http_status");
    case PackageResult::size:
        return QStringLiteral("size");
    case PackageResult::checksum:
        return QStringLiteral("checksum");
    case PackageResult::transport:
        return QStringLiteral("transport");
    case PackageResult::timed_out:
        return QStringLiteral("timed_out");
    case PackageResult::cancelled:
        return QStringLiteral("cancelled");
    case PackageResult::file_error:
        return QStringLiteral("file_error");
    }
    return {};
}

bool is_package_name_ok(const QString& name)
{
    return !name.isEmpty() && name.size() <= k_max_name && is_safe_cover_name(name) &&
           name.compare(QLatin1String("site.ini"), Qt::CaseInsensitive) != 0;
}

bool is_sha256_hex(const QString& digest)
{
    if (digest.size() != 64)
        return false;
    for (const QChar c : digest) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

bool checksum_allows_request(const QString& sha256, bool require_checksum)
{
    if (sha256.isEmpty())
        return !require_checksum;
    return is_sha256_hex(sha256);
}

std::optional<QString> package_url(const QString& update_server, const QString& app, const QString& pkg)
{
    if (!is_package_name_ok(app) || !is_package_name_ok(pkg))
        return std::nullopt;
    return web_url(update_server,
                   QStringLiteral("/content/freshen/") + percent_encoded(app) + "/" + percent_encoded(pkg));
}

qint64 package_min_exclusive(qint64 kb)
{
    return (kb - 1) * 1024;
}

qint64 package_max_bytes(qint64 kb)
{
    return (kb + 1) * 1024;
}

qint64 package_ceiling_bytes(PackageKind kind)
{
    switch (kind) {
    case PackageKind::program:
        return 64 * k_mib;
    case PackageKind::data_file:
        return 16 * k_mib;
    case PackageKind::helper:
        return 32 * k_mib;
    }
    return 16 * k_mib;
}

qint64 package_cap_bytes(qint64 kb, PackageKind kind)
{
    // Compared in kilobytes first: a listed size may be as large as a
    // qint64 holds.
    const qint64 ceiling = package_ceiling_bytes(kind);
    return kb >= ceiling / 1024 ? ceiling : std::max<qint64>(0, package_max_bytes(kb));
}

QString kind_name(PackageKind kind)
{
    switch (kind) {
    case PackageKind::program:
        return QStringLiteral("program");
    case PackageKind::data_file:
        return QStringLiteral("data file");
    case PackageKind::helper:
        return QStringLiteral("helper");
    }
    return {};
}

bool is_package_temporary_name(const QString& name)
{
    if (name.size() < k_temporary_prefix.size() + 2 + k_temporary_suffix || !name.startsWith(k_temporary_prefix))
        return false;
    const qsizetype dash = name.size() - k_temporary_suffix - 1;
    if (name[dash] != u'-')
        return false;
    for (qsizetype i = dash + 1; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return is_package_name_ok(name.mid(k_temporary_prefix.size(), dash - k_temporary_prefix.size()));
}

PackageDownload::PackageDownload(QObject* parent) : QObject(parent) {}

PackageDownload::~PackageDownload()
{
    if (m_job)
        m_job->cancel = true;
    join();
}

void PackageDownload::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

void PackageDownload::end_at_once(PackageResult result, const QString& reason)
{
    m_job->result = result;
    m_job->reason = reason;
    QMetaObject::invokeMethod(
        this, [this, result] { emit finished(result); }, Qt::QueuedConnection);
}

bool PackageDownload::start(const PackageRequest& request, const TransferSettings& settings)
{
    if (busy())
        return false;
    join();
    m_job = std::make_shared<Job>();
    if (!checksum_allows_request(request.sha256, request.require_checksum)) {
        end_at_once(PackageResult::checksum);
        return true;
    }
    if (!is_package_name_ok(request.pkg) || request.kb < 0 || !QFileInfo(request.folder).isDir()) {
        end_at_once(PackageResult::file_error);
        return true;
    }
    const QString target = file_in_folder(request.folder, request.pkg);
    if (target.isEmpty()) {
        end_at_once(PackageResult::file_error);
        return true;
    }
    // No body within the ceiling can pass the size check (more than
    // (kb - 1) KB, the ceiling a whole number of KB): nothing to ask for.
    const qint64 ceiling = package_ceiling_bytes(request.kind);
    if (request.kb > ceiling / 1024) {
        end_at_once(PackageResult::size, QStringLiteral("listed at %1 KB, more than the %2 bytes a %3 may have")
                                             .arg(request.kb)
                                             .arg(ceiling)
                                             .arg(kind_name(request.kind)));
        return true;
    }
    m_job->busy = true;
    const std::shared_ptr<Job> job = m_job;
    const QByteArray address = request.url.toUtf8();
    const QByteArray expected = request.sha256.toLower().toLatin1();
    const qint64 kb = request.kb;
    const qint64 cap = package_cap_bytes(request.kb, request.kind);
    const QString folder = request.folder;
    const QString pkg = request.pkg;
    // The destructor joins the worker, so this object outlives it.
    PackageDownload* self = this;
    m_worker = std::thread([job, address, expected, kb, cap, folder, pkg, target, settings, self] {
        PackageResult result = PackageResult::file_error;
        QString reason;
        long status = 0;
        {
            // The temporary file goes (or takes the package's name) before the
            // result is published: whoever hears finished() finds the folder
            // as the download leaves it.
            TempFile file(target);
            if (file.ok() && init_curl()) {
                std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
                if (curl) {
                    CURL* c = curl.get();
                    PackageBody body;
                    body.curl = c;
                    body.file = &file;
                    body.cap = cap;
                    body.received = &job->received;
                    body.report = [self](qint64 bytes) {
                        QMetaObject::invokeMethod(
                            self, [self, bytes] { emit self->progress(bytes); }, Qt::QueuedConnection);
                    };
                    apply_common_options(c, settings);
                    // Our own stop check: cancel() as well as the program's end.
                    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, stop_or_cancel_check);
                    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &job->cancel);
                    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
                    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
                    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body.cap));
                    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_package_body);
                    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
                    curl_easy_setopt(c, CURLOPT_URL, address.constData());
                    const QByteArray ca_file = settings.ca_file.toLocal8Bit();
                    if (!ca_file.isEmpty())
                        curl_easy_setopt(c, CURLOPT_CAINFO, ca_file.constData());
                    const CURLcode code = curl_easy_perform(c);
                    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
                    const qint64 got = job->received.load();
                    if (job->cancel || stop_requested())
                        result = PackageResult::cancelled;
                    else if (body.write_failed) {
                        result = PackageResult::file_error;
                        reason = file.reason();
                    } else if (body.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
                        result = status == 200 || status == 0 ? PackageResult::size : PackageResult::http_status;
                        if (result == PackageResult::size)
                            reason = QStringLiteral("the server %1 more than %2 bytes")
                                         .arg(body.over_cap ? QStringLiteral("sent") : QStringLiteral("announced"))
                                         .arg(cap);
                    } else if (code == CURLE_OPERATION_TIMEDOUT)
                        result = PackageResult::timed_out;
                    else if (code != CURLE_OK)
                        result = PackageResult::transport;
                    else if (status != 200)
                        result = PackageResult::http_status;
                    else if (got <= package_min_exclusive(kb) || got > cap) {
                        result = PackageResult::size;
                        reason = QStringLiteral("%1 bytes, not within a kilobyte of the listed %2 KB").arg(got).arg(kb);
                    } else if (!expected.isEmpty() && body.hash.result().toHex() != expected)
                        result = PackageResult::checksum;
                    else {
                        result = file.commit() ? PackageResult::ok : PackageResult::file_error;
                        if (result == PackageResult::file_error)
                            reason = file.reason();
                    }
                }
            } else if (!file.ok()) {
                reason = file.reason();
            }
        }
        {
            const std::lock_guard<std::mutex> guard(job->lock);
            job->result = result;
            job->status = status;
            job->reason = reason;
            if (result == PackageResult::ok)
                job->saved = target;
        }
        job->busy = false;
        // A posted call that the object's end overtakes is dropped by Qt.
        QMetaObject::invokeMethod(
            self, [self, result] { emit self->finished(result); }, Qt::QueuedConnection);
    });
    return true;
}

bool PackageDownload::busy() const
{
    return m_job && m_job->busy.load();
}

qint64 PackageDownload::received() const
{
    return m_job ? m_job->received.load() : 0;
}

void PackageDownload::cancel()
{
    if (!busy())
        return;
    m_job->cancel = true;
    join();
}

void PackageDownload::wait()
{
    join();
}

PackageResult PackageDownload::result() const
{
    if (!m_job)
        return PackageResult::ok;
    const std::lock_guard<std::mutex> guard(m_job->lock);
    return m_job->result;
}

long PackageDownload::http_status() const
{
    if (!m_job)
        return 0;
    const std::lock_guard<std::mutex> guard(m_job->lock);
    return m_job->status;
}

QString PackageDownload::saved_path() const
{
    if (!m_job)
        return {};
    const std::lock_guard<std::mutex> guard(m_job->lock);
    return m_job->saved;
}

QString PackageDownload::reason() const
{
    if (!m_job)
        return {};
    const std::lock_guard<std::mutex> guard(m_job->lock);
    return m_job->reason;
}

}  // namespace net
