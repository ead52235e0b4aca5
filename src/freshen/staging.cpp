/*
 * Writes and reads the small manifest that hands a staged package from one program to the next,
 * and computes the digest used to check the file. Writer and reader apply the same two tests, a
 * safe file name and a 64-digit lower-case digest, so a manifest write_manifest accepts also
 * passes those tests in read_manifest.
 */
#include "freshen/staging.h"

#include "platform/atomic_file.h"
#include "platform/bounded_read.h"
#include "platform/safe_names.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace freshen {

namespace {

bool is_hex_digest(const QByteArray& digest)
{
    if (digest.size() != 64)
        return false;
    // Upper-case digits are refused; file_sha256 yields lower case, so two digests can be compared
    // byte by byte.
    for (const char c : digest)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

}  // namespace

QString manifest_path(const QString& updates_dir)
{
    return updates_dir + QStringLiteral("/freshen.manifest");
}

bool write_manifest(const QString& updates_dir, const staged_package& package, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (!is_safe_cover_name(package.pkg) || !is_hex_digest(package.sha256))
        return fail(QStringLiteral("no package name and digest to name"));
    const QString path = manifest_path(updates_dir);
    // The writer replaces the file it is given; a link there would make it
    // write the file the link points to.
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it and report the target.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return fail(path + QStringLiteral(" is a link"));
    // Two lines: the package's name and its digest.
    const QByteArray text = package.pkg.toUtf8() + '\n' + package.sha256 + '\n';
    return write_file_atomically(path, text, QFileDevice::ReadOwner | QFileDevice::WriteOwner, reason);
}

std::optional<staged_package> read_manifest(const QString& updates_dir)
{
    const BoundedReadResult read = read_bounded_file(manifest_path(updates_dir), max_manifest_bytes);
    if (read.status != BoundedRead::ok)
        return std::nullopt;
    const QList<QByteArray> lines = read.bytes.split('\n');
    // "name\ndigest\n" splits into three parts, the last one empty. Without the final line end
    // there are two parts, and with a further line four, so both are refused.
    if (lines.size() != 3 || !lines[2].isEmpty())
        return std::nullopt;
    staged_package package{QString::fromUtf8(lines[0]), lines[1]};
    if (!is_safe_cover_name(package.pkg) || !is_hex_digest(package.sha256))
        return std::nullopt;
    return package;
}

QByteArray file_sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the device to its end in pieces, so a large package is not held in memory whole; a
    // read error gives false.
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

}  // namespace freshen
