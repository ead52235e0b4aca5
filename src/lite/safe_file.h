#pragma once
// Whether a file may be loaded into or run by one of our programs, as
// platform/launcher.h's unsafe_program_reason decides it: a regular file
// (a link followed to its file) that belongs to the user or to root, that
// neither its group nor others may write, in folders up to the root that
// no one else may change either.

#include <optional>
#include <string>

namespace lite {

// Why the file is not safe to load or run; std::nullopt when it is.
std::optional<std::string> unsafe_file_reason(const std::string& path);

}  // namespace lite
