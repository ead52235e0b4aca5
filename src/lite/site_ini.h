#pragma once
// One section of a private-profile file read by platform/ini_reader.h's
// rules (names without regard to case, the first section and key of a
// name counting, blanks and one pair of quotes dropped from a value, at
// most 254 characters of it), for a program without Qt.
//
// It takes only the files it reads exactly as the Qt reader does: no file
// at all (no values), or a regular file within the reader's cap whose
// bytes are all ASCII, where Windows-1252 and UTF-8 agree. Anything else
// is std::nullopt, and the caller leaves the work to its Qt side.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lite {

// Key names in lower case to their values.
using IniSection = std::map<std::string, std::string>;

std::optional<IniSection> read_ini_section(const std::string& path, std::string_view section);

// The same rules over text in memory (ASCII).
IniSection ini_section_of(std::string_view text, std::string_view section);

// The text with ASCII white space cut from both ends, as QString::trimmed
// cuts it from ASCII text.
std::string_view trimmed(std::string_view text);

}  // namespace lite
