#include "lite/atomic_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lite {
namespace {

// The temporary file's name: a dot (hidden from ordinary listings), the
// target's name, this infix and a random part. No user names a file so,
// which lets a later save remove what a crash left without touching a
// user's own "settings.dat.backup".
constexpr std::string_view k_temporary_infix = ".jk-part-";
constexpr size_t k_random_letters = 8;

std::string random_letters()
{
    static const char k_letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[k_random_letters];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0)
            got += size_t(n);
        else if (errno != EINTR)
            break;
    }
    std::string out(k_random_letters, 'x');
    for (size_t i = 0; i < got; ++i)
        out[i] = k_letters[bytes[i] % (sizeof k_letters - 1)];
    return out;
}

// The room a test leaves each write (set_atomic_write_room); -1: the
// disk's own.
long long& room_for_tests()
{
    static long long room = -1;
    return room;
}

std::function<void()>& commit_hook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void(int, const std::string&)>& named_hook()
{
    static std::function<void(int, const std::string&)> hook;
    return hook;
}

// The letters of the random part, as random_letters makes them.
bool is_random_part(std::string_view part)
{
    if (part.size() != k_random_letters)
        return false;
    for (const char c : part)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Whether name is a temporary file of this writer for any target: a dot, a
// name, the infix and the random part.
bool is_any_temporary(std::string_view name)
{
    if (name.size() < 2 + k_temporary_infix.size() + k_random_letters || name.front() != '.')
        return false;
    return name.substr(name.size() - k_random_letters - k_temporary_infix.size(), k_temporary_infix.size()) ==
               k_temporary_infix &&
           is_random_part(name.substr(name.size() - k_random_letters));
}

// Removes what writes ended by force left in the folder: regular files of
// exactly the writer's names, owned by this user, never a link. A writer
// holds a lock on its temporary file until the file is in place, which a
// process that ended no longer does: a file still locked is another
// process's write on its way in and stays.
void remove_leftovers(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_any_temporary(entry->d_name))
            continue;
        struct stat named {};
        if (::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != me)
            continue;
        const int fd = ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Why name in folder may not be replaced, or empty when it may: it is a
// regular file the real user may write, or there is nothing of that name
// (with file_or_link also a link, and a file of any mode). mode receives an
// existing file's permission bits, -1 for a new name or a link.
std::string refusal(int folder, const std::string& name, int& mode, AtomicWriter::Replaces replaces)
{
    const bool installer = replaces == AtomicWriter::Replaces::file_or_link;
    mode = -1;
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {};
        return error_text(errno);
    }
    if (S_ISLNK(st.st_mode))
        return installer ? std::string() : std::string("is a link");
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    // The real user's right, as access() gives it: a file of mode 0444 is
    // not replaced behind its owner's back (root may write every file).
    if (!installer && ::faccessat(folder, name.c_str(), W_OK, 0) != 0)
        return error_text(errno);
    mode = static_cast<int>(st.st_mode & 0777);
    return {};
}

}  // namespace

std::string error_text(int error)
{
    switch (error) {
    case 0:
        return {};
    case EACCES:
        return "Permission denied";
    case EMFILE:
        return "Too many open files";
    case ENOENT:
        return "No such file or directory";
    case ENOSPC:
        return "No space left on device";
    default:
        return std::strerror(error);
    }
}

AtomicWriter::~AtomicWriter()
{
    cancel();
}

bool AtomicWriter::fail(const std::string& reason)
{
    if (!m_failed)
        m_reason = reason;
    m_failed = true;
    cancel();
    return false;
}

void AtomicWriter::cancel()
{
    if (m_file >= 0) {
        ::close(m_file);
        m_file = -1;
    }
    if (m_folder >= 0) {
        if (!m_temporary.empty())
            ::unlinkat(m_folder, m_temporary.c_str(), 0);
        ::close(m_folder);
        m_folder = -1;
    }
    m_temporary.clear();
}

bool AtomicWriter::open(const std::string& path, int mode, Replaces replaces)
{
    return open_file(path, mode, replaces, true);
}

bool AtomicWriter::open_named(const std::string& path, int mode)
{
    return open_file(path, mode, Replaces::writable_file, false);
}

std::string AtomicWriter::temporary_path() const
{
    if (m_temporary.empty() || m_folder < 0)
        return {};
    return m_folder_path + '/' + m_temporary;
}

bool AtomicWriter::open_file(const std::string& path, int mode, Replaces replaces, bool unnamed)
{
    cancel();
    m_replaces = replaces;
    m_failed = false;
    m_reason.clear();
    if (path.empty())
        return fail("no file named");
    const size_t slash = path.rfind('/');
    m_name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (m_name.empty())
        return fail("not a regular file");
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (folder.empty())
        folder = "/";
    m_folder_path = folder == "/" ? std::string() : folder;
    // O_PATH: the folder needs no read right, only the rights every step
    // below asks of it; each step goes by this descriptor, so a folder
    // swapped meanwhile does not redirect a later one.
    m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return fail(error_text(errno));
    int old_mode = -1;
    if (const std::string refused = refusal(m_folder, m_name, old_mode, m_replaces); !refused.empty())
        return fail(refused);
    m_mode = mode >= 0 ? mode : old_mode;

    // A new file without a mode is made as any new file is (0666 less the
    // umask); otherwise private until the commit gives it its mode.
    const mode_t create_mode = m_mode < 0 ? 0666 : 0600;
    // An unnamed file has no name a killed process could leave behind: it
    // gets one only at the commit. Linking it in goes through /proc.
    if (unnamed && ::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, create_mode);
        if (fd >= 0)
            return opened(fd, {});
        // A file system without unnamed files says so in one of these ways;
        // any other reason holds for a named file too.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(error_text(errno));
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = '.' + m_name + std::string(k_temporary_infix) + random_letters();
        const int fd =
            ::openat(m_folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create_mode);
        if (fd >= 0)
            return opened(fd, temporary);
        if (errno != EEXIST)
            return fail(error_text(errno));
    }
    return fail(error_text(EEXIST));
}

// The lock tells a later write's clean-up that this file is no leftover; it
// goes with the process. A lock that cannot be had (no file system refuses
// one on a new file of its own) only leaves the file to that clean-up. A
// named file is open for an instant before it is locked: a clean-up of
// another process in that instant makes this write's commit fail with its
// reason, the old file whole.
bool AtomicWriter::opened(int file, const std::string& temporary)
{
    m_file = file;
    m_temporary = temporary;
    m_written = 0;
    ::flock(m_file, LOCK_EX | LOCK_NB);
    remove_leftovers(m_folder);
    return true;
}

bool AtomicWriter::write(const char* data, size_t size)
{
    if (m_failed || m_file < 0)
        return fail(m_reason.empty() ? std::string("the file is not open") : m_reason);
    while (size > 0) {
        size_t wanted = size;
        if (room_for_tests() >= 0) {
            // As on a full disk: what fits goes out, then the write fails.
            const long long left = std::max<long long>(0, room_for_tests() - m_written);
            if (left == 0)
                return fail(error_text(ENOSPC));
            wanted = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(size)));
        }
        const ssize_t n = ::write(m_file, data, wanted);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A write cut short (a full disk) ends here: the next call after
            // a partial write is the one that gives the system's reason.
            return fail(error_text(errno));
        }
        if (n == 0)
            return fail(error_text(ENOSPC));
        data += n;
        size -= size_t(n);
        m_written += n;
    }
    return true;
}

bool AtomicWriter::commit()
{
    if (m_failed || m_file < 0)
        return fail(m_reason.empty() ? std::string("the file is not open") : m_reason);
    if (m_mode >= 0 && ::fchmod(m_file, static_cast<mode_t>(m_mode)) != 0)
        return fail(error_text(errno));
    // On the disk before the rename: a crash after it must not find an
    // empty file in place of the old one.
    if (::fsync(m_file) != 0)
        return fail(error_text(errno));
    // Whatever was put in place since the open is judged again: a link
    // stays a link. The rename itself replaces a name, never writes through
    // one, so a swap after this look cannot reach another file either.
    int ignored = -1;
    if (const std::string refused = refusal(m_folder, m_name, ignored, m_replaces); !refused.empty())
        return fail(refused);
    if (commit_hook())
        commit_hook()();
    if (m_temporary.empty() && !link_unnamed_file())
        return false;
    // The name the unnamed file got lives only between these two calls; a
    // process ended there leaves it to the next write in this folder.
    if (named_hook())
        named_hook()(m_folder, m_name);
    if (::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0)
        return fail(error_text(errno));
    m_temporary.clear();
    // Closed (and unlocked) only now, with the bytes on the disk since the
    // sync: a close cannot lose them any more.
    ::close(m_file);
    m_file = -1;
    // The rename on the disk too; a folder that cannot be synced (some file
    // systems refuse) has the file in place all the same.
    const int sync = ::openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sync >= 0) {
        ::fsync(sync);
        ::close(sync);
    }
    cancel();
    return true;
}

// Gives the unnamed file a temporary name beside its target. The link is
// made by the descriptor's path in /proc (following it reaches the open
// file, not a name someone could swap); an existing name is never replaced.
bool AtomicWriter::link_unnamed_file()
{
    const std::string self = "/proc/self/fd/" + std::to_string(m_file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = '.' + m_name + std::string(k_temporary_infix) + random_letters();
        if (::linkat(AT_FDCWD, self.c_str(), m_folder, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = temporary;
            return true;
        }
        if (errno != EEXIST)
            return fail(error_text(errno));
    }
    return fail(error_text(EEXIST));
}

bool is_atomic_write_temporary(std::string_view file_name, std::string_view target_name)
{
    if (target_name.empty() || file_name.size() != 1 + target_name.size() + k_temporary_infix.size() + k_random_letters)
        return false;
    return file_name.front() == '.' && file_name.substr(1, target_name.size()) == target_name &&
           file_name.substr(1 + target_name.size(), k_temporary_infix.size()) == k_temporary_infix &&
           is_random_part(file_name.substr(file_name.size() - k_random_letters));
}

void set_atomic_write_room(long long bytes)
{
    room_for_tests() = bytes;
}

void set_atomic_write_commit_hook(std::function<void()> hook)
{
    commit_hook() = std::move(hook);
}

void set_atomic_write_named_hook(std::function<void(int folder, const std::string& name)> hook)
{
    named_hook() = std::move(hook);
}

}  // namespace lite
