#include "freshen/staging.h"

#include "platform/atomic_file.h"
#include "platform/safe_names.h"

#include <QCryptographicHash>
#include <QFile>

namespace freshen {

namespace {

bool is_hex_digest(const QByteArray& digest)
{
    if (digest.size() != 64)
        return false;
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

bool write_manifest(const QString& updates_dir, const staged_package& package)
{
    if (!is_safe_cover_name(package.pkg) || !is_hex_digest(package.sha256))
        return false;
    // Two lines: the package's name and its digest.
    const QByteArray text = package.pkg.toUtf8() + '\n' + package.sha256 + '\n';
    return write_file_atomically(manifest_path(updates_dir), text, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::optional<staged_package> read_manifest(const QString& updates_dir)
{
    QFile file(manifest_path(updates_dir));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A manifest is two short lines; anything larger is no manifest of ours.
    const QByteArray text = file.read(4096);
    const QList<QByteArray> lines = text.split('\n');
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
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

}  // namespace freshen
