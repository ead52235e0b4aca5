#pragma once
// The files a companion uses, found as platform/folders.h finds them and
// from the same environment variables, so that a test (or a user) that
// points one elsewhere points both the Qt programs and the companions
// there:
//
//   registry store   JACKETEER_REGISTRY      $XDG_CONFIG_HOME/Tessaly/registry.db
//   Common Files     JACKETEER_COMMON_FILES  $XDG_DATA_HOME/Tessaly/Common Files
//   program folder   JACKETEER_PROGRAM_DIR   the running program's folder
//   covers           JACKETEER_COVERS_DIR    <program folder>/Covers
//   desktop data     XDG_DATA_HOME           $HOME/.local/share
//   desktop config   XDG_CONFIG_HOME         $HOME/.config
//
// Paths are bytes as the file system takes them, "/" between levels and no
// trailing separator.

#include <string>
#include <string_view>

namespace lite {

// path with "." levels, repeated and trailing separators taken out and
// ".." folded into the level before it where there is one, as the Qt
// programs clean a path from the environment.
std::string clean_path(std::string_view path);

// The variable's value cleaned, empty when it is unset or empty.
std::string env_path(const char* name);

std::string registry_path();
std::string common_files_path();
// "<Common Files>/Jacketeer Shared": Freshen's and the updater's folder.
std::string shared_path();

// The program folder, where site.ini lies.
std::string app_path();
// The covers folder, with a trailing "/".
std::string covers_path();

// The real folder of the running program file (links followed), empty when
// the system does not tell.
std::string program_folder();

}  // namespace lite
