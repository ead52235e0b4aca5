#include "lite/atomic_writer.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lite {
namespace {

// The names platform/atomic_file.cpp gives its temporary files: the two
// writers clear each other's leftovers.
constexpr char k_temporary_infix[] = ".jk-part-";
constexpr size_t k_infix_size = sizeof k_temporary_infix - 1;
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

bool is_random_part(std::string_view part)
{
    if (part.size() != k_random_letters)
        return false;
    for (const char c : part)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

bool is_any_temporary(std::string_view name)
{
    if (name.size() < 2 + k_infix_size + k_random_letters || name.front() != '.')
        return false;
    return name.substr(name.size() - k_random_letters - k_infix_size, k_infix_size) == k_temporary_infix &&
           is_random_part(name.substr(name.size() - k_random_letters));
}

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

// Why name in folder may not be replaced, or empty when it may; mode gets
// an existing file's permission bits, -1 for a new name.
std::string refusal(int folder, const std::string& name, int& mode)
{
    mode = -1;
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {};
        return error_text(errno);
    }
    if (S_ISLNK(st.st_mode))
        return "is a link";
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (::faccessat(folder, name.c_str(), W_OK, 0) != 0)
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

bool AtomicWriter::open(const std::string& path)
{
    cancel();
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
    m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return fail(error_text(errno));
    int old_mode = -1;
    if (const std::string refused = refusal(m_folder, m_name, old_mode); !refused.empty())
        return fail(refused);
    m_mode = old_mode;
    const mode_t create_mode = m_mode < 0 ? 0666 : 0600;
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, create_mode);
        if (fd >= 0)
            return opened(fd, {});
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(error_text(errno));
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = '.' + m_name + k_temporary_infix + random_letters();
        const int fd =
            ::openat(m_folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create_mode);
        if (fd >= 0)
            return opened(fd, temporary);
        if (errno != EEXIST)
            return fail(error_text(errno));
    }
    return fail(error_text(EEXIST));
}

bool AtomicWriter::opened(int file, const std::string& temporary)
{
    m_file = file;
    m_temporary = temporary;
    ::flock(m_file, LOCK_EX | LOCK_NB);
    remove_leftovers(m_folder);
    return true;
}

bool AtomicWriter::write(const char* data, size_t size)
{
    if (m_failed || m_file < 0)
        return fail(m_reason.empty() ? std::string("the file is not open") : m_reason);
    while (size > 0) {
        const ssize_t n = ::write(m_file, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(error_text(errno));
        }
        if (n == 0)
            return fail(error_text(ENOSPC));
        data += n;
        size -= size_t(n);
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
    int ignored = -1;
    if (const std::string refused = refusal(m_folder, m_name, ignored); !refused.empty())
        return fail(refused);
    if (m_temporary.empty() && !link_unnamed_file())
        return false;
    if (::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0)
        return fail(error_text(errno));
    m_temporary.clear();
    ::close(m_file);
    m_file = -1;
    const int sync = ::openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (sync >= 0) {
        ::fsync(sync);
        ::close(sync);
    }
    cancel();
    return true;
}

bool AtomicWriter::link_unnamed_file()
{
    const std::string self = "/proc/self/fd/" + std::to_string(m_file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = '.' + m_name + k_temporary_infix + random_letters();
        if (::linkat(AT_FDCWD, self.c_str(), m_folder, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = temporary;
            return true;
        }
        if (errno != EEXIST)
            return fail(error_text(errno));
    }
    return fail(error_text(EEXIST));
}

}  // namespace lite
