#pragma once
// The faults a test of the real programs asks for through the environment,
// made only in the scripted test mode (platform/test_mode.h):
//
//   JACKETEER_FATAL_GUARDS=1
//       a failed step ends the process (app/guarded.h), so that an
//       end-to-end test cannot pass over a fault a user would never see;
//       "0" or empty leaves the steps to go on as for a user
//   JACKETEER_TEST_KILL_AT_COMMIT=PATTERN
//       a file write whose target matches ends its process by SIGKILL once
//       its temporary file has a name and before that is renamed over the
//       target, the worst moment a power cut or kill -9 can choose
//       (platform/atomic_file.h); PATTERN is a shell pattern of the file's
//       name, or of its whole path when it holds a "/" (two folders get
//       files of one name; a printed PDF's name carries a time stamp)
//
// Each program's main takes them first thing; outside the scripted mode
// nothing is switched on.

#include <QByteArray>

namespace scripted {

// Switches on the faults the environment asks for, in the scripted mode.
void take_fault_switches();

// Whether a write to the target name in the open folder matches the kill
// pattern (exposed for tests).
bool kill_pattern_matches(const QByteArray& pattern, int folder, const QByteArray& name);

}  // namespace scripted
