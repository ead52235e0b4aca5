#pragma once
// The module a Qt-free companion loads for the runs it does not do itself
// (varevu's Qt side, the updater's staged update): found beside the
// program file (a link to the program leads to its real folder, never to a
// folder the environment names), loaded only when no one but its owner may
// change it, as for the programs the family starts, and run inside the
// companion with its arguments.

#include <string>

namespace lite {

// The module's entry point entry, as the companion's own type of it:
// extern "C" int (int argc, char** argv).
using ModuleRun = int (*)(int argc, char** argv);

// The entry point entry of module_file beside the program; null when it
// cannot be had, after a line on the standard error stream that begins
// with program: "PROGRAM: PATH not loaded: REASON" for a module that is not
// safe to load (unsafe_reason, when given, gets REASON), the loader's own
// account otherwise (unsafe_reason emptied).
ModuleRun module_entry(const char* program, const char* module_file, const char* entry, std::string* unsafe_reason);

}  // namespace lite
