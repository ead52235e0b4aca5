#pragma once
// Where the programs keep their files. Every location comes from here, and
// each can be pointed elsewhere by an environment variable so that tests run
// in a temporary folder and never touch a real home.
//
//   program folder   JACKETEER_PROGRAM_DIR   folder of the running executable
//   Common Files     JACKETEER_COMMON_FILES  $XDG_DATA_HOME/Tessaly/Common Files
//   registry store   JACKETEER_REGISTRY      $XDG_CONFIG_HOME/Tessaly/registry.db
//   covers folder    JACKETEER_COVERS_DIR    <program folder>/Covers/
//   desktop data     XDG_DATA_HOME           $HOME/.local/share
//   desktop config   XDG_CONFIG_HOME         $HOME/.config
//
// Paths use "/" and carry no trailing separator unless stated.

#include <QString>

namespace folders {

// The program folder (the classic App.Path).
QString app_path();

// The default Common Files folder, ignoring any override: what the start-up
// falls back to when the special-folder lookup gives nothing.
QString default_common_files_path();

// The Common Files folder (shell special folder 43).
QString common_files_path();

// "<Common Files>/Jacketeer Shared".
QString shared_path();

// The SQLite file behind the registry layer.
QString registry_path();

// Default covers folder, with a trailing "/" like the classic setting.
QString covers_path();

// Path of one of the family's executables by its classic name, case
// insensitive and with or without ".exe": jacketeer and varevu live in the
// program folder, freshen and updater in the shared folder. Unknown names
// give the empty text.
QString program_path(const QString& name);

// The desktop's per-user data folder (MIME packages, desktop entries) and
// configuration folder (mimeapps.list); a relative setting is ignored, as
// the XDG base directory rules say.
QString xdg_data_home();
QString xdg_config_home();

// Folder where the install step puts the programs: $XDG_DATA_HOME/Tessaly/Jacketeer.
QString default_install_path();

}  // namespace folders
