#pragma once
// Whole-file writes that never leave a half-written file and never write
// through a link, without Qt: the one writer of every program, the Qt ones
// reaching it through platform/atomic_file.h. The bytes go to an unnamed
// file of the target's folder (a named hidden one, ".NAME.jk-part-xxxxxxxx",
// where the file system has none), locked while it is on its way in; the
// commit syncs it, judges the target again, names it and renames it over
// the target, and syncs the folder. What writes ended by force left in the
// folder goes at the open. The reasons of a failure are "is a link", "not
// a regular file", or the system's account of a failed call in the words Qt
// gives it, so that both kinds of program tell the same.
//
// Paths are bytes as the file system takes them.

#include <functional>
#include <string>
#include <string_view>

namespace lite {

// The system's account of an error number in the words Qt gives it
// (qt_error_string): its own texts for the four errors it words itself,
// the C library's for the rest.
std::string error_text(int error);

class AtomicWriter {
public:
    // What may stand in the target's place to be replaced. writable_file:
    // a regular file the real user may write (or nothing). file_or_link,
    // for an installer that puts its own files in place: also a link, which
    // the rename replaces (never follows), and a regular file of any mode,
    // the folder's right being the one that counts for a rename. Anything
    // else (a folder, a FIFO) is refused in both.
    enum class Replaces { writable_file, file_or_link };
    // An open() without a mode: an existing file keeps its mode, a new one
    // gets 0666 less the umask.
    static constexpr int keep_mode = -1;

    AtomicWriter() = default;
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    // False, with the reason, when the target may not be replaced (a link,
    // not a regular file, a file the real user may not write) or the
    // temporary file cannot be made. mode: the permission bits the file
    // gets at the commit, or keep_mode.
    bool open(const std::string& path, int mode = keep_mode, Replaces replaces = Replaces::writable_file);
    // The same for content that a library writes by file name itself: the
    // temporary file is named from the start, and locked and named as every
    // other, so that whatever the process leaves at a kill is the next
    // write's clean-up. The library writes (truncating) to temporary_path().
    bool open_named(const std::string& path, int mode = keep_mode);
    // The temporary file's path while it has a name; empty otherwise.
    std::string temporary_path() const;
    // The permission bits the file gets at the commit, for content whose
    // mode is known only once it is written.
    void set_mode(int mode) { m_mode = mode; }
    // Appends size bytes whole; false after any failure, later calls too.
    bool write(const char* data, size_t size);
    // Makes the written bytes the file's content; false, with the old file
    // whole and the temporary file gone, after a failed write or check.
    bool commit();
    // Drops what was written: the old file stays as it was.
    void cancel();
    // Why the first failure happened; empty while none did.
    const std::string& reason() const { return m_reason; }

private:
    bool fail(const std::string& reason);
    bool open_file(const std::string& path, int mode, Replaces replaces, bool unnamed);
    bool opened(int file, const std::string& temporary);
    bool link_unnamed_file();

    int m_folder = -1;          // the target's folder, opened once: every later step is relative to it
    int m_file = -1;            // the temporary file
    std::string m_name;         // the target's name in the folder
    std::string m_temporary;    // the temporary file's name; empty while it has none
    std::string m_folder_path;  // the target's folder as open() was given it; empty for "/"
    int m_mode = keep_mode;     // the mode the file gets at the commit
    Replaces m_replaces = Replaces::writable_file;
    long long m_written = 0;  // bytes written into the temporary file so far
    bool m_failed = false;
    std::string m_reason;
};

// Whether file_name is a temporary file that this writer made for a target
// named target_name in the same folder: one that a crash or a killed
// process left behind. The names begin with a dot and carry an infix no
// user would choose; a user's own "settings.dat.backup" never matches.
bool is_atomic_write_temporary(std::string_view file_name, std::string_view target_name);

// For tests of the real programs: called by every commit once its
// temporary file has a name and before that is renamed over the target,
// with the open folder and the target's file name. An empty function
// removes the hook.
void set_atomic_write_named_hook(std::function<void(int folder, const std::string& name)> hook);

// For tests: called by every commit once the new content is complete and
// checked, before it is given a name and renamed over the target. An empty
// function removes the hook.
void set_atomic_write_commit_hook(std::function<void()> hook);

// For tests: from now on each write has room for only bytes of content and
// fails beyond them as on a full disk ("No space left on device"), having
// written what fitted. A negative number gives the disk's room back.
void set_atomic_write_room(long long bytes);

}  // namespace lite
