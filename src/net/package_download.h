#pragma once
// One package of the update wizard, fetched beside the window: a GET on a
// worker thread whose body streams into a temporary file in the updates
// folder (one without a name, platform/atomic_file.h), with the bytes so far readable at any time (received(), or the
// progress() signal per block). The package counts only when the answer is
// a 200, its size lies within a kilobyte of the listed size, and its SHA-256
// is the listed one; only then is the temporary file renamed to the
// package's name, replacing whatever had that name. Any other end removes
// the temporary file: nothing of a failed or cancelled download stays in the
// folder. A body that grows past its cap (package_cap_bytes: the listed
// size plus one kilobyte, and never more than the ceiling of the package's
// kind) is cut off at once, whatever the answer's Content-Length says. The
// connect timeout, the low-speed limit and the time limit
// of the transfer settings apply; redirects are not followed.

#include "net/transfer_settings.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace net {

enum class PackageResult {
    ok,           // the package is in place under its name
    http_status,  // the answer was not a 200 (see http_status())
    size,         // too short, cut off past its cap, or listed larger than its kind may be
    checksum,     // the bytes do not match the SHA-256, or none was given where one is required
    transport,    // no connection, or the connection failed or was cut
    timed_out,    // stalled below the low-speed limit or past the time limit
    cancelled,    // cancel() or the program's end
    file_error,   // the temporary file could not be made or written, or the rename failed; or a bad request
};

// A short English name of a result ("ok", "http_status", ...), for logs.
QString result_name(PackageResult result);

// True for a package or product name that may appear in a package's
// address and name a file in the updates folder: 1 to 64 characters that
// pass is_safe_cover_name. A package is never "site.ini" (in any case):
// the updates folder sits beside the shared site configuration.
bool is_package_name_ok(const QString& name);

// True for 64 hex digits (either case).
bool is_sha256_hex(const QString& digest);

// Whether a row may be requested at all: with the checksum required, only
// a row that carries a well-formed SHA-256; without, also one that carries
// none (but never a malformed one). Called before any request, so a row
// that fails here never reaches the network.
bool checksum_allows_request(const QString& sha256, bool require_checksum);

// "<update_server>/content/freshen/<APP>/<PKG>" with APP and PKG
// percent-encoded (web_url's rules for the host); std::nullopt when the
// host is no host or APP or PKG fails is_package_name_ok.
std::optional<QString> package_url(const QString& update_server, const QString& app, const QString& pkg);

// The bounds of an accepted body for a listed size in kilobytes:
// (kb - 1) * 1024 < bytes <= (kb + 1) * 1024.
qint64 package_min_exclusive(qint64 kb);
qint64 package_max_bytes(qint64 kb);

// What a package is, for the most bytes it may have.
enum class PackageKind {
    program,    // a product's main program
    data_file,  // an item of a product or of the shared folder: language.dat, Filtercovers.dat, ...
    helper,     // Freshen itself, which the updater reads whole into memory
};

// The most bytes a package of the kind may have, whatever the update list
// says: a list that is not signed can claim any size, and without a ceiling
// a server's endless body would fill the disk until the time limit ends the
// transfer. Each ceiling leaves ample room over what the kind is in use,
// for builds with debugging information too:
//   program    64 MiB  (the main program is about 3 MiB; its libraries are not delivered)
//   data_file  16 MiB  (the items Freshen delivers, language.dat, Templates.dat,
//                       Filtercovers.dat, are read under caps of 4 MiB at most)
//   helper     32 MiB  (Freshen is under 1 MiB; the updater holds it in memory)
qint64 package_ceiling_bytes(PackageKind kind);

// The most body bytes a download takes: package_max_bytes(kb), but never
// more than the kind's ceiling.
qint64 package_cap_bytes(qint64 kb, PackageKind kind);

// The name of a kind ("program", "data file", "helper"), for reasons.
QString kind_name(PackageKind kind);

// True for the name of a download's temporary file as earlier versions of
// PackageDownload made it in the updates folder: ".freshen-download-" + a
// package name (is_package_name_ok) + "-" + six letters or digits. Only such
// a name is ever one of their leftovers. (The download's temporary file has
// no name now until it is the package; the shared writer clears what a kill
// left of its own.)
bool is_package_temporary_name(const QString& name);

struct PackageRequest {
    QString url;     // the package's address (package_url)
    QString folder;  // the updates folder; must exist
    QString pkg;     // the file name in folder (is_package_name_ok)
    qint64 kb = 0;   // the listed size in kilobytes (0 or more)
    QString sha256;  // the listed SHA-256, or empty for none
    bool require_checksum = true;
    PackageKind kind = PackageKind::data_file;  // chooses the ceiling
};

class PackageDownload : public QObject {
    Q_OBJECT
public:
    explicit PackageDownload(QObject* parent = nullptr);
    // Cancels a download that still runs and waits for it.
    ~PackageDownload() override;
    PackageDownload(const PackageDownload&) = delete;
    PackageDownload& operator=(const PackageDownload&) = delete;

    // Starts the download. False, and nothing started, while one runs.
    // A request that may not go out (a bad name, no folder, a negative size,
    // a checksum missing or malformed: checksum_allows_request, a listed
    // size that no body within the kind's ceiling could match) ends at once
    // without asking the server: file_error, checksum for the digest, size
    // for the size.
    // finished() follows in every case once start returned true.
    bool start(const PackageRequest& request, const TransferSettings& settings);

    // True from start() until the result is in.
    bool busy() const;
    // The body bytes received so far of the current (or last) download.
    qint64 received() const;

    // Stops the download and waits for its worker: when cancel returns, the
    // temporary file is gone and the result is cancelled (unless the
    // download had already ended). Nothing happens when none runs.
    void cancel();

    // Waits (blocking the caller) until the download ended.
    void wait();

    // Valid when not busy: the result, the HTTP status (0 when no answer
    // came) and the path of the saved package (empty unless ok).
    PackageResult result() const;
    long http_status() const;
    QString saved_path() const;
    // Valid when not busy: why a download that failed for its size failed
    // ("the server sent more than 17408 bytes"), or, for file_error, the
    // system's account of the file that could not be made, written or kept
    // ("No space left on device"); empty for the other results.
    QString reason() const;

signals:
    // The body bytes so far, after each block written (queued to this
    // object's thread).
    void progress(qint64 bytes);
    // Once per started download, on this object's thread.
    void finished(net::PackageResult result);

private:
    struct Job;
    void join();
    void end_at_once(PackageResult result, const QString& reason = {});

    std::shared_ptr<Job> m_job;
    std::thread m_worker;
};

}  // namespace net
