#pragma once
// Freshen's entry: its registration, then (without arguments) the scan
// window and the wizard.

namespace freshen {

// Runs Freshen with the program's arguments; the exit code.
int start_updater(int argc, char** argv);

}  // namespace freshen
