#pragma once
// What the updater's record run writes, without Qt: the updater program
// records itself at every start of the main program, and that run loads no
// more than the store needs (freshen/updater_main.cpp).

namespace freshen {

inline constexpr int updater_major = 1;
inline constexpr int updater_minor = 0;
inline constexpr int updater_revision = 0;

// reg_keys::updater_record, under the machine root.
inline constexpr char k_updater_record_key[] = "Software\\Tessaly\\SHARED\\Updater";

// The module beside the updater's program file that puts a staged Freshen
// in place (freshen/stage/updater_stage.cpp): it links Qt, and is loaded
// only when a manifest waits in the updates folder. Its entry point, looked
// up by name, takes the program's arguments and answers the exit code.
inline constexpr char k_updater_stage_file[] = "updater_stage.so";
inline constexpr char k_updater_stage_entry[] = "updater_stage_run";
extern "C" {
using UpdaterStageRun = int (*)(int argc, char** argv);
}

}  // namespace freshen
