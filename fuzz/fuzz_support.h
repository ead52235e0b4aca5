#pragma once
// What the fuzz programs share: a private installation under the temporary
// folder (the three folder overrides point into it, so no target touches a
// real home), a prompter that answers every question at once without
// keeping the texts, and a check that stops the run on a broken invariant.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace fuzz {

// Aborts, so libFuzzer keeps the input, when ok is false.
void check(bool ok);

// Makes the program folder <tmp>/<name>.<pid> with the site's settings key,
// points JACKETEER_PROGRAM_DIR, JACKETEER_COMMON_FILES and JACKETEER_REGISTRY
// into it, creates the shared folder and installs the silent prompter.
// Returns the program folder.
QString set_up_root(const char* name);

// The shared folder ("Jacketeer Shared" in Common Files) of the root.
QString shared_folder();

// Replaces the file at path with bytes; aborts when it cannot be written, as
// a target that reads a stale file would fuzz nothing.
void write_file(const QString& path, const QByteArray& bytes);

inline QByteArray bytes_of(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Splits the input at the first NUL byte: the text before and the rest; the
// whole input and an empty rest when there is none. Lets one input carry
// two strings (a name and a pattern, a host and a path).
std::pair<QByteArray, QByteArray> split_at_nul(const QByteArray& bytes);

}  // namespace fuzz
