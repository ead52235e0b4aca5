/*
 * Carries Qt's strings, permissions and sizes over to lite::AtomicWriter, which does the file
 * work, and brings its reasons and names back. A writer object goes through an open, the writes
 * and then commit or cancel. The two whole-file functions run that sequence themselves, ready
 * bytes being one piece of the piecewise write.
 */
#include "platform/atomic_file.h"

#include <QFile>

#include <sys/stat.h>
#include <utility>

namespace {

int mode_bits(QFileDevice::Permissions p)
{
    mode_t m = 0;
    // Qt has separate Owner and User flags where the mode has one bit, so either of the two sets
    // it. ReadOwner with WriteOwner gives 0400 | 0200 = 0600.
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
    return static_cast<int>(m);
}

int mode_or_keep(std::optional<QFileDevice::Permissions> mode)
{
    return mode ? mode_bits(*mode) : lite::AtomicWriter::keep_mode;
}

lite::AtomicWriter::Replaces lite_replaces(AtomicFileWriter::Replaces replaces)
{
    return replaces == AtomicFileWriter::Replaces::file_or_link ? lite::AtomicWriter::Replaces::file_or_link
                                                                : lite::AtomicWriter::Replaces::writable_file;
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() = default;

bool AtomicFileWriter::open(const QString& path, std::optional<QFileDevice::Permissions> mode, Replaces replaces)
{
    return m_writer.open(QFile::encodeName(path).toStdString(), mode_or_keep(mode), lite_replaces(replaces));
}

bool AtomicFileWriter::open_named(const QString& path, std::optional<QFileDevice::Permissions> mode)
{
    return m_writer.open_named(QFile::encodeName(path).toStdString(), mode_or_keep(mode));
}

QString AtomicFileWriter::temporary_path() const
{
    return QFile::decodeName(QByteArray::fromStdString(m_writer.temporary_path()));
}

void AtomicFileWriter::set_mode(QFileDevice::Permissions mode)
{
    m_writer.set_mode(mode_bits(mode));
}

bool AtomicFileWriter::write(const char* data, qsizetype size)
{
    // A negative size is a caller's fault; as an empty piece it writes nothing.
    return m_writer.write(data, size > 0 ? static_cast<size_t>(size) : 0);
}

bool AtomicFileWriter::commit()
{
    return m_writer.commit();
}

void AtomicFileWriter::cancel()
{
    m_writer.cancel();
}

bool write_file_atomically(const QString& path, const QByteArray& bytes, std::optional<QFileDevice::Permissions> mode,
                           QString* reason)
{
    // bytes is only borrowed by the lambda, which is enough because fill runs before this call
    // returns. Empty bytes still reach the commit, so the target becomes an empty file.
    return write_file_atomically_in_pieces(
        path, [&bytes](const PieceWriter& write) { return write(bytes.constData(), bytes.size()); }, mode, reason);
}

bool write_file_atomically_in_pieces(const QString& path, const std::function<bool(const PieceWriter&)>& fill,
                                     std::optional<QFileDevice::Permissions> mode, QString* reason)
{
    AtomicFileWriter file;
    // why is already a separate string when cancel() runs, since reason() returns by value; the
    // account cannot be lost with the dropped file.
    const auto failed = [&](const QString& why) {
        file.cancel();
        if (reason)
            *reason = why;
        return false;
    };
    if (!file.open(path, mode))
        return failed(file.reason());
    // Remembers a failed piece even when fill ignores the false it got and returns true, so a file
    // with a gap is never committed.
    bool write_failed = false;
    const PieceWriter write = [&](const char* data, qsizetype size) {
        if (write_failed)
            return false;
        // An empty piece counts as written and does not reach the writer.
        if (size > 0 && !file.write(data, size)) {
            write_failed = true;
            return false;
        }
        return true;
    };
    const bool complete = fill(write);
    // Asked before complete: fill usually returns false after a failed piece, and the writer's own
    // reason must win over the general text below.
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
    return lite::is_atomic_write_temporary(QFile::encodeName(file_name).toStdString(),
                                           QFile::encodeName(target_name).toStdString());
}

void set_atomic_write_room(qint64 bytes)
{
    lite::set_atomic_write_room(bytes);
}

void set_atomic_write_commit_hook(std::function<void()> hook)
{
    lite::set_atomic_write_commit_hook(std::move(hook));
}

void set_atomic_write_named_hook(std::function<void(int folder, const QByteArray& name)> hook)
{
    // An empty function wrapped in the lambda below would look like a set hook and throw
    // std::bad_function_call when called, so it is passed on as empty.
    if (!hook) {
        lite::set_atomic_write_named_hook({});
        return;
    }
    lite::set_atomic_write_named_hook([hook = std::move(hook)](int folder, const std::string& name) {
        hook(folder, QByteArray::fromStdString(name));
    });
}
