/*
 * Puts a new file in place of an old one through AtomicFileWriter, and recognises the temporary
 * names that may still lie about. The calls go open, write_all, commit; the target's path is used
 * at open, and the final mode is handed over just before the writer commits.
 */
#include "freshen/temp_target.h"

#include <sys/stat.h>

#include <utility>

namespace freshen {

namespace {

// The names of earlier versions' temporary files, which a run ended by
// force may have left.
const QString k_prefix = QStringLiteral(".freshen-");
const QString k_suffix = QStringLiteral(".tmp");
constexpr int k_digits = 16;

}  // namespace

bool is_temp_target_name(const QString& name)
{
    // The length is checked first, which keeps the loop below inside the name: 9 characters of
    // prefix, 16 digits and 4 of suffix make 29.
    if (name.size() != k_prefix.size() + k_digits + k_suffix.size() || !name.startsWith(k_prefix) ||
        !name.endsWith(k_suffix))
        return false;
    for (qsizetype i = k_prefix.size(); i < k_prefix.size() + k_digits; ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

namespace {

QFileDevice::Permissions permissions_of(mode_t mode)
{
    QFileDevice::Permissions p;
    const struct {
        mode_t bit;
        QFileDevice::Permissions flags;
    } bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IXUSR, QFileDevice::ExeOwner | QFileDevice::ExeUser},
        {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup},
        {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther},
        {S_IWOTH, QFileDevice::WriteOther},
        {S_IXOTH, QFileDevice::ExeOther},
    };
    // Mode 0640, for example, gives read and write for the owner and read for the group. Bits
    // outside the nine in the table, such as set-user-ID, are dropped.
    for (const auto& b : bits)
        if (mode & b.bit)
            p |= b.flags;
    return p;
}

}  // namespace

TempTarget::TempTarget(QString target) : m_target(std::move(target)) {}

bool TempTarget::open()
{
    // Others cannot read the content while it is incomplete; the wider mode comes with commit.
    return m_file.open(m_target, QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                       AtomicFileWriter::Replaces::file_or_link);
}

bool TempTarget::write_all(const char* data, qsizetype size)
{
    return m_file.write(data, size);
}

bool TempTarget::commit(mode_t mode)
{
    // Set before the commit, so that the file does not appear under its final name with the narrow
    // mode.
    m_file.set_mode(permissions_of(mode));
    return m_file.commit();
}

}  // namespace freshen
