#include "platform/atomic_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Why name in folder may not be replaced, or empty when it may: it is a
// regular file the real user may write, or there is nothing of that name.
// mode receives an existing file's permission bits, -1 for a new name.
QString refusal(int folder, const QByteArray& name, int& mode)
{
    mode = -1;
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {};
        return write_error_text(errno);
    }
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("is a link");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a regular file");
    // The real user's right, as access() gives it: a file of mode 0444 is
    // not replaced behind its owner's back (root may write every file).
    if (::faccessat(folder, name.constData(), W_OK, 0) != 0)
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

bool AtomicFileWriter::open(const QString& path, std::optional<QFileDevice::Permissions> mode)
{
    cancel();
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
    // O_PATH: the folder needs no read right, only the rights every step
    // below asks of it; each step goes by this descriptor, so a folder
    // swapped meanwhile does not redirect a later one.
    m_folder = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return fail(write_error_text(errno));
    int old_mode = -1;
    const QString refused = refusal(m_folder, m_name, old_mode);
    if (!refused.isEmpty())
        return fail(refused);
    m_mode = mode ? static_cast<int>(mode_bits(*mode)) : old_mode;

    // A new file without a mode is made as any new file is (0666 less the
    // umask); otherwise private until the commit gives it its mode.
    const mode_t create_mode = m_mode < 0 ? 0666 : 0600;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = '.' + m_name + k_temporary_infix + random_letters();
        const int fd = ::openat(m_folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                create_mode);
        if (fd >= 0) {
            m_file = fd;
            m_temporary = temporary;
            return true;
        }
        if (errno != EEXIST)
            return fail(write_error_text(errno));
    }
    return fail(write_error_text(EEXIST));
}

bool AtomicFileWriter::write(const char* data, qsizetype size)
{
    if (m_failed || m_file < 0)
        return fail(m_reason.isEmpty() ? QStringLiteral("the file is not open") : m_reason);
    while (size > 0) {
        const ssize_t n = ::write(m_file, data, static_cast<size_t>(size));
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
    const int file = m_file;
    m_file = -1;
    if (::close(file) != 0)
        return fail(write_error_text(errno));
    // Whatever was put in place since the open is judged again: a link
    // stays a link. The rename itself replaces a name, never writes through
    // one, so a swap after this look cannot reach another file either.
    int ignored = -1;
    const QString refused = refusal(m_folder, m_name, ignored);
    if (!refused.isEmpty())
        return fail(refused);
    if (::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0)
        return fail(write_error_text(errno));
    m_temporary.clear();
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
    for (const QChar c : file_name.sliced(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}
