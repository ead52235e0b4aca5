#include "platform/atomic_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The temporary file's name: a dot (hidden from ordinary listings), the
// target's name, this infix and a random part. No user names a file so,
// which lets a later save remove what a crash left without touching a
// user's own "settings.dat.backup".
const QByteArray k_temporary_infix = QByteArrayLiteral(".jk-part-");
constexpr int k_random_letters = 8;

QByteArray random_letters()
{
    static const char k_letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out(k_random_letters, 'x');
    for (char& c : out)
        c = k_letters[QRandomGenerator::system()->bounded(int(sizeof k_letters - 1))];
    return out;
}

mode_t mode_bits(QFileDevice::Permissions p)
{
    mode_t m = 0;
    const struct {
        QFileDevice::Permissions flags;
        mode_t bit;
    } bits[] = {
        {QFileDevice::ReadOwner | QFileDevice::ReadUser, S_IRUSR},
        {QFileDevice::WriteOwner | QFileDevice::WriteUser, S_IWUSR},
        {QFileDevice::ExeOwner | QFileDevice::ExeUser, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP},
        {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},
        {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto& b : bits)
        if (p & b.flags)
            m |= b.bit;
    return m;
}

QString write_error_text(int error)
{
    return qt_error_string(error);
}

// The room a test leaves each write (set_atomic_write_room); -1: the
// disk's own.
qint64& room_for_tests()
{
    static qint64 room = -1;
    return room;
}

std::function<void()>& commit_hook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void(int, const QByteArray&)>& named_hook()
{
    static std::function<void(int, const QByteArray&)> hook;
    return hook;
}

// The letters of the random part, as random_letters makes them.
bool is_random_part(QByteArrayView part)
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
bool is_any_temporary(QByteArrayView name)
{
    if (name.size() < 2 + k_temporary_infix.size() + k_random_letters || name.front() != '.')
        return false;
    const QByteArrayView infix =
        name.sliced(name.size() - k_random_letters - k_temporary_infix.size(), k_temporary_infix.size());
    return infix == k_temporary_infix && is_random_part(name.last(k_random_letters));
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
        if (!is_any_temporary(QByteArrayView(entry->d_name)))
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
QString refusal(int folder, const QByteArray& name, int& mode, AtomicFileWriter::Replaces replaces)
{
    const bool installer = replaces == AtomicFileWriter::Replaces::file_or_link;
    mode = -1;
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {};
        return write_error_text(errno);
    }
    if (S_ISLNK(st.st_mode))
        return installer ? QString() : QStringLiteral("is a link");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a regular file");
    // The real user's right, as access() gives it: a file of mode 0444 is
    // not replaced behind its owner's back (root may write every file).
    if (!installer && ::faccessat(folder, name.constData(), W_OK, 0) != 0)
        return write_error_text(errno);
    mode = static_cast<int>(st.st_mode & 0777);
    return {};
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter()
{
    cancel();
}

bool AtomicFileWriter::fail(const QString& reason)
{
    if (!m_failed)
        m_reason = reason;
    m_failed = true;
    cancel();
    return false;
}

void AtomicFileWriter::cancel()
{
    if (m_file >= 0) {
        ::close(m_file);
        m_file = -1;
    }
    if (m_folder >= 0) {
        if (!m_temporary.isEmpty())
            ::unlinkat(m_folder, m_temporary.constData(), 0);
        ::close(m_folder);
        m_folder = -1;
    }
    m_temporary.clear();
}

bool AtomicFileWriter::open(const QString& path, std::optional<QFileDevice::Permissions> mode, Replaces replaces)
{
    return open_file(path, mode, replaces, true);
}

bool AtomicFileWriter::open_named(const QString& path, std::optional<QFileDevice::Permissions> mode)
{
    return open_file(path, mode, Replaces::writable_file, false);
}

QString AtomicFileWriter::temporary_path() const
{
    if (m_temporary.isEmpty() || m_folder < 0)
        return {};
    return QFile::decodeName(m_folder_path + '/' + m_temporary);
}

bool AtomicFileWriter::open_file(const QString& path, std::optional<QFileDevice::Permissions> mode, Replaces replaces,
                                 bool unnamed)
{
    cancel();
    m_replaces = replaces;
    m_failed = false;
    m_reason.clear();
    if (path.isEmpty())
        return fail(QStringLiteral("no file named"));
    const QByteArray native = QFile::encodeName(path);
    const qsizetype slash = native.lastIndexOf('/');
    m_name = native.sliced(slash + 1);
    if (m_name.isEmpty())
        return fail(QStringLiteral("not a regular file"));
    QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : native.first(slash);
    if (folder.isEmpty())
        folder = "/";
    m_folder_path = folder == "/" ? QByteArray() : folder;
    // O_PATH: the folder needs no read right, only the rights every step
    // below asks of it; each step goes by this descriptor, so a folder
    // swapped meanwhile does not redirect a later one.
    m_folder = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return fail(write_error_text(errno));
    int old_mode = -1;
    const QString refused = refusal(m_folder, m_name, old_mode, m_replaces);
    if (!refused.isEmpty())
        return fail(refused);
    m_mode = mode ? static_cast<int>(mode_bits(*mode)) : old_mode;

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
            return fail(write_error_text(errno));
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = '.' + m_name + k_temporary_infix + random_letters();
        const int fd = ::openat(m_folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                create_mode);
        if (fd >= 0)
            return opened(fd, temporary);
        if (errno != EEXIST)
            return fail(write_error_text(errno));
    }
    return fail(write_error_text(EEXIST));
}

// The lock tells a later write's clean-up that this file is no leftover; it
// goes with the process. A lock that cannot be had (no file system refuses
// one on a new file of its own) only leaves the file to that clean-up. A
// named file is open for an instant before it is locked: a clean-up of
// another process in that instant makes this write's commit fail with its
// reason, the old file whole.
bool AtomicFileWriter::opened(int file, const QByteArray& temporary)
{
    m_file = file;
    m_temporary = temporary;
    m_written = 0;
    ::flock(m_file, LOCK_EX | LOCK_NB);
    remove_leftovers(m_folder);
    return true;
}

void AtomicFileWriter::set_mode(QFileDevice::Permissions mode)
{
    m_mode = static_cast<int>(mode_bits(mode));
}

bool AtomicFileWriter::write(const char* data, qsizetype size)
{
    if (m_failed || m_file < 0)
        return fail(m_reason.isEmpty() ? QStringLiteral("the file is not open") : m_reason);
    while (size > 0) {
        size_t wanted = static_cast<size_t>(size);
        if (room_for_tests() >= 0) {
            // As on a full disk: what fits goes out, then the write fails.
            const qint64 left = std::max<qint64>(0, room_for_tests() - m_written);
            if (left == 0)
                return fail(write_error_text(ENOSPC));
            wanted = static_cast<size_t>(std::min<qint64>(left, size));
        }
        const ssize_t n = ::write(m_file, data, wanted);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A write cut short (a full disk) ends here: the next call after
            // a partial write is the one that gives the system's reason.
            return fail(write_error_text(errno));
        }
        if (n == 0)
            return fail(write_error_text(ENOSPC));
        data += n;
        size -= n;
        m_written += n;
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_failed || m_file < 0)
        return fail(m_reason.isEmpty() ? QStringLiteral("the file is not open") : m_reason);
    if (m_mode >= 0 && ::fchmod(m_file, static_cast<mode_t>(m_mode)) != 0)
        return fail(write_error_text(errno));
    // On the disk before the rename: a crash after it must not find an
    // empty file in place of the old one.
    if (::fsync(m_file) != 0)
        return fail(write_error_text(errno));
    // Whatever was put in place since the open is judged again: a link
    // stays a link. The rename itself replaces a name, never writes through
    // one, so a swap after this look cannot reach another file either.
    int ignored = -1;
    const QString refused = refusal(m_folder, m_name, ignored, m_replaces);
    if (!refused.isEmpty())
        return fail(refused);
    if (commit_hook())
        commit_hook()();
    if (m_temporary.isEmpty() && !link_unnamed_file())
        return false;
    // The name the unnamed file got lives only between these two calls; a
    // process ended there leaves it to the next write in this folder.
    if (named_hook())
        named_hook()(m_folder, m_name);
    if (::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0)
        return fail(write_error_text(errno));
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
bool AtomicFileWriter::link_unnamed_file()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = '.' + m_name + k_temporary_infix + random_letters();
        if (::linkat(AT_FDCWD, self.constData(), m_folder, temporary.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = temporary;
            return true;
        }
        if (errno != EEXIST)
            return fail(write_error_text(errno));
    }
    return fail(write_error_text(EEXIST));
}

bool write_file_atomically(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> mode,
                           QString* reason)
{
    return write_file_atomically_in_pieces(
        path, [&bytes](const PieceWriter& write) { return write(bytes.constData(), bytes.size()); }, mode, reason);
}

bool write_file_atomically_in_pieces(const QString& path, const std::function<bool(const PieceWriter&)>& fill,
                                     std::optional<QFileDevice::Permissions> mode, QString* reason)
{
    AtomicFileWriter file;
    const auto failed = [&](const QString& why) {
        file.cancel();
        if (reason)
            *reason = why;
        return false;
    };
    if (!file.open(path, mode))
        return failed(file.reason());
    bool write_failed = false;
    const PieceWriter write = [&](const char* data, qsizetype size) {
        if (write_failed)
            return false;
        if (size > 0 && !file.write(data, size)) {
            write_failed = true;
            return false;
        }
        return true;
    };
    const bool complete = fill(write);
    if (write_failed)
        return failed(file.reason());
    if (!complete)
        return failed(QStringLiteral("the new content could not be made"));
    if (!file.commit())
        return failed(file.reason());
    return true;
}

bool is_atomic_write_temporary(const QString& file_name, const QString& target_name)
{
    const QString prefix = '.' + target_name + QString::fromLatin1(k_temporary_infix);
    if (target_name.isEmpty() || file_name.size() != prefix.size() + k_random_letters || !file_name.startsWith(prefix))
        return false;
    return is_random_part(file_name.sliced(prefix.size()).toLatin1());
}

void set_atomic_write_room(qint64 bytes)
{
    room_for_tests() = bytes;
}

void set_atomic_write_commit_hook(std::function<void()> hook)
{
    commit_hook() = std::move(hook);
}

void set_atomic_write_named_hook(std::function<void(int folder, const QByteArray& name)> hook)
{
    named_hook() = std::move(hook);
}
