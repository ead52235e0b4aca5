#pragma once
// Reading a whole file that a user or a server can replace. Only a regular
// file is read, and only up to a cap for its kind: a FIFO in its place would
// block the open for ever, and a link to /dev/zero or a huge file would grow
// memory until the process is killed. A refusal writes one line to stderr
// and, in the scripted test mode, to the test log ("refused: <path>: why"),
// so it is never silent; callers decide what the user sees.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// The largest file of each kind that any program reads, in bytes.
namespace file_caps {
constexpr std::int64_t k_mib = std::int64_t{1024} * 1024;
constexpr std::int64_t settings = 1 * k_mib;    // settings.dat, a few KB in use
constexpr std::int64_t ini = 1 * k_mib;         // site.ini, Filtercovers.dat
constexpr std::int64_t language = 4 * k_mib;    // language.dat, every text of every window
constexpr std::int64_t templates = 4 * k_mib;   // Templates.dat
constexpr std::int64_t swatches = 1 * k_mib;    // one swatch file
constexpr std::int64_t catalogue = 64 * k_mib;  // cover_list.dat, all titles of all media types
constexpr std::int64_t list = 16 * k_mib;       // history files and wanted lists
// The desktop's files we rewrite (mimeapps.list, our .desktop entries and
// MIME package): a few KB even on a desktop with hundreds of defaults.
constexpr std::int64_t desktop = 1 * k_mib;
// One picture file. The decoder takes no picture above 256 MB of pixels
// (k_picture_allocation_limit_mb); the largest file that can hold such a
// picture is that picture stored uncompressed at 32 bits (BMP, Targa,
// Photoshop), plus its header and palette: anything larger gives no picture
// anyway, so it is not taken into memory.
constexpr std::int64_t picture = 256 * k_mib + std::int64_t{64} * 1024;
}  // namespace file_caps

enum class BoundedRead {
    ok,       // bytes hold the whole file
    missing,  // nothing of that name (or a dangling link)
    refused,  // not a regular file, or larger than the cap
    failed,   // could not be opened or read (rights, I/O error)
};

// What the file system says of a file without reading it. Every write to a
// file moves its change time (which, unlike the modification time, no
// program can set back), and a file replaced by another has another inode:
// a file whose stamp is the same at two moments was not written between
// them, unless both writes fell within one tick of the file system's clock.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  // since the epoch
    std::int64_t changed_ns = 0;   // since the epoch
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct BoundedReadResult {
    BoundedRead status = BoundedRead::failed;
    QByteArray bytes;  // empty unless status is ok
    QString reason;    // why, unless status is ok
    // The file's stamp when it was the same before and after the read;
    // none when the file changed while it was read.
    std::optional<FileStamp> stamp;
};

// Reads path whole when it is a regular file (links followed) of at most
// max_bytes. The type is judged on the opened file itself, so a file swapped
// between a look and the open cannot slip through; the open never waits for
// a writer.
BoundedReadResult read_bounded_file(const QString& path, std::int64_t max_bytes);

// Reads path under the same rules as read_bounded_file, but hands its bytes
// to sink piece by piece, in order, instead of holding them whole: for a
// large file of which the caller keeps a small part. The status and reason
// are read_bounded_file's; after a failure the caller drops what sink got.
BoundedRead read_bounded_pieces(const QString& path, std::int64_t max_bytes,
                                const std::function<void(QByteArrayView)>& sink, QString* reason = nullptr);
// The same, but the read ends (ok) as soon as sink answers false: for a
// caller that has found what it looks for before the end of the file.
BoundedRead read_bounded_pieces_while(const QString& path, std::int64_t max_bytes,
                                      const std::function<bool(QByteArrayView)>& sink, QString* reason = nullptr);

// Opens path for reading a stream from it (an upload) when it is a regular
// file (links followed), judged on the opened file as above and never
// waiting for a writer: the descriptor, in blocking mode, for the caller to
// close; -1 with reason set when there is no such file or something else
// stands there (a refusal is logged as above).
int open_regular_file(const QString& path, QString* reason = nullptr);
