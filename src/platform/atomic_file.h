#pragma once
// Whole-file writes that never leave a half-written file and never write
// through a link: the bytes go to a new temporary file in the destination's
// folder, which is renamed over the old file only when everything was
// written and flushed to the disk. The temporary file has no name until that
// moment (an unnamed file of the folder's file system), so a process killed
// while it writes leaves nothing; only where the file system has no unnamed
// files is it named from the start. Named temporaries that killed writes
// left (the instant between naming and renaming, or such a file system) are
// removed by the next write into their folder: regular files of exactly the
// writer's names, owned by the user, never a link. The one home of every whole-file write of
// the programs: text files, the settings file, the cipher's output, pictures
// and downloads.
//
// The last part of the path is never followed: a target that is a link (to
// a file, a device, nothing) or anything but a regular file (a FIFO, a
// folder) is left where it is and the write fails with "is a link" or "not a
// regular file". The folders above it are taken as they are.

#include "lite/atomic_writer.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

// Makes bytes the whole content of path. Without mode an existing file keeps
// its permissions and a new one gets 0666 less the umask; with mode the file
// gets exactly mode (the settings file: owner read and write only).
//
// False, with an old file left whole and no temporary file left behind, when
// path is empty or ends in a folder's name, the target is a link or not a
// regular file, the folder cannot take the temporary file, an existing file
// may not be written by the real user (access(): root may write every file),
// or a write, the flush or the rename fails. Callers with a stricter idea of
// a read-only file check it before calling. reason, when given, receives the
// account of a failure: the system's for a failed call ("No space left on
// device", "File too large"), or "is a link", "not a regular file".
bool write_file_atomically(const QString& path, const QByteArray& bytes,
                           std::optional<QFileDevice::Permissions> mode = std::nullopt, QString* reason = nullptr);

// Appends one piece to the new content; false when the write failed, after
// which nothing more is written.
using PieceWriter = std::function<bool(const char* data, qsizetype size)>;

// The same write for content made piece by piece, so that a large file never
// has to be held whole: fill writes the pieces in order through the writer it
// is given and returns true when the content is complete. The file becomes
// the new content only then, and only when every piece was written whole;
// when fill returns false or a piece fails, the result is false with an old
// file left whole and no temporary file left behind, as above. reason gets a
// failed write's account, or "the new content could not be made" when fill
// gave up on its own (a failed read of its source).
bool write_file_atomically_in_pieces(const QString& path, const std::function<bool(const PieceWriter&)>& fill,
                                     std::optional<QFileDevice::Permissions> mode = std::nullopt,
                                     QString* reason = nullptr);

// The same write held open for content that arrives over time (a download):
// lite::AtomicWriter, the one writer of the Qt-free programs too, with the
// path and the reasons as Qt's strings and the mode as Qt's permissions.
// open() makes the temporary file, write() appends, commit() makes it the
// file, with the checks above made again at the commit (a link put in place
// meanwhile is left alone as well). An object that goes away without a
// commit, or after a failure, removes its temporary file and leaves the old
// file whole.
class AtomicFileWriter {
public:
    // What may stand in the target's place to be replaced. writable_file:
    // a regular file the real user may write (or nothing), as above.
    // file_or_link, for an installer that puts its own files in place: also
    // a link, which the rename replaces (never follows), and a regular file
    // of any mode, the folder's right being the one that counts for a
    // rename. Anything else (a folder, a FIFO) is refused in both.
    enum class Replaces { writable_file, file_or_link };

    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False, with the reason, when the target may not be written (see
    // write_file_atomically) or the temporary file cannot be made.
    bool open(const QString& path, std::optional<QFileDevice::Permissions> mode = std::nullopt,
              Replaces replaces = Replaces::writable_file);
    // The same for content that a library writes by file name itself (Qt's
    // PDF printer): the temporary file is named from the start, and locked
    // and named as every other, so that whatever the process leaves at a
    // kill is the next write's clean-up. The library writes (truncating)
    // to temporary_path(); commit() then puts what it wrote in place.
    bool open_named(const QString& path, std::optional<QFileDevice::Permissions> mode = std::nullopt);
    // The temporary file's path while it has a name; empty otherwise.
    QString temporary_path() const;
    // The mode the file gets at the commit, for content whose mode is known
    // only once it is written (exactly these bits, as a mode given to open).
    void set_mode(QFileDevice::Permissions mode);
    // Appends size bytes whole; false after any failure, later calls too.
    bool write(const char* data, qsizetype size);
    // Makes the written bytes the file's content; false, with the old file
    // whole and the temporary file gone, after a failed write or check.
    bool commit();
    // Drops what was written: the old file stays as it was.
    void cancel();
    // Why the last failure happened; empty while none did.
    QString reason() const { return QString::fromStdString(m_writer.reason()); }

private:
    lite::AtomicWriter m_writer;
};

// Whether file_name is a temporary file that this writer made for a target
// named target_name in the same folder: one that a crash or a killed process
// left behind. The names begin with a dot and carry an infix no user would
// choose; a user's own "settings.dat.backup" or "settings.dat.ABCDEF" never
// matches.
bool is_atomic_write_temporary(const QString& file_name, const QString& target_name);

// For tests of the real programs: called by every commit once its
// temporary file has a name and before that is renamed over the target,
// with the open folder and the target's file name (the scripted test mode
// ends the process there, scripted/faults/fault_switches.h). An empty
// function removes the hook.
void set_atomic_write_named_hook(std::function<void(int folder, const QByteArray& name)> hook);

// For tests: called by every commit once the new content is complete and
// checked, before it is given a name and renamed over the target (a test
// stops or ends the process there). An empty function removes the hook.
void set_atomic_write_commit_hook(std::function<void()> hook);

// For tests: from now on each write has room for only bytes of content and
// fails beyond them as on a full disk ("No space left on device"), having
// written what fitted. A negative number gives the disk's room back.
void set_atomic_write_room(qint64 bytes);
