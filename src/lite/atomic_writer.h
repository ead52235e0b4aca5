#pragma once
// The whole-file writer of platform/atomic_file.h (AtomicFileWriter with
// Replaces::writable_file) for a program without Qt, made the same way:
// the bytes go to an unnamed file of the target's folder (a named hidden
// one, ".NAME.jk-part-xxxxxxxx", where the file system has none), locked
// while it is on its way in; the commit syncs it, judges the target again,
// names it and renames it over the target, and syncs the folder. What
// writes ended by force left in the folder goes at the open, as there. The
// reasons of a failure are the same texts ("is a link", "not a regular
// file", the system's account of a failed call as Qt words it).
//
// Paths are bytes as the file system takes them.

#include <string>

namespace lite {

// The system's account of an error number in the words Qt gives it
// (qt_error_string): its own texts for the four errors it words itself,
// the C library's for the rest.
std::string error_text(int error);

class AtomicWriter {
public:
    AtomicWriter() = default;
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    // False, with the reason, when the target may not be replaced (a link,
    // not a regular file, a file the real user may not write) or the
    // temporary file cannot be made.
    bool open(const std::string& path);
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
    bool opened(int file, const std::string& temporary);
    bool link_unnamed_file();

    int m_folder = -1;
    int m_file = -1;
    std::string m_name;
    std::string m_temporary;
    int m_mode = -1;
    bool m_failed = false;
    std::string m_reason;
};

}  // namespace lite
