#pragma once
// Varevu's Qt side as a module of its own (varevu_core.so beside the
// program, access/core/varevu_core.cpp): the program runs the record and
// cover downloads without Qt (access/lite/varevu_lite.h) and loads it for
// every other run. Its entry point, looked up by name, takes the program's
// arguments and answers the exit code.

inline constexpr char k_core_module_file[] = "varevu_core.so";
inline constexpr char k_core_module_entry[] = "varevu_core_run";

extern "C" {
using VarevuCoreRun = int (*)(int argc, char** argv);
}
