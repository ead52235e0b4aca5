#pragma once
// A verified new Freshen waits in Freshen's "updates" folder until the
// updater program puts it in place. Freshen writes a manifest beside it
// naming the package and its SHA-256; the updater checks the staged file
// against the manifest again before it replaces anything.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace freshen {

struct staged_package {
    QString pkg;        // the package's file name in the updates folder
    QByteArray sha256;  // 64 lower-case hex digits
};

// "<updates folder>/freshen.manifest".
QString manifest_path(const QString& updates_dir);

// Writes the manifest through a temporary file and a rename; false on any
// failure, with reason (when given) saying why. The manifest is never
// written through a link: a link in its place is refused and left as it is,
// and so is the file it points to.
bool write_manifest(const QString& updates_dir, const staged_package& package, QString* reason = nullptr);

// Any manifest is two short lines; a larger file is no manifest of ours.
inline constexpr std::int64_t max_manifest_bytes = 4096;

// The manifest's package, or std::nullopt when there is none or it is
// damaged (a name that is not a plain file name, a digest that is not 64
// hex digits) or no regular file of at most max_manifest_bytes (a FIFO in
// its place is refused without waiting for a writer).
std::optional<staged_package> read_manifest(const QString& updates_dir);

// The SHA-256 of a file's bytes as 64 lower-case hex digits; empty when the
// file cannot be read.
QByteArray file_sha256(const QString& path);

}  // namespace freshen
