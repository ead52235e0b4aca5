#pragma once
// The scripted looks at the windows a program shows while it starts or
// works, where a test keeps their picture: the main program's splash
// ("splash_grab: FILE", with its place logged) and Freshen's scan window
// ("scan_widths: STEP", "scan_grab: FILE", taken with its bar under way).
// Qt's alone: Freshen links this file without the main program's windows.

namespace scripted {

void add_splash_look();
void add_scan_look();

}  // namespace scripted
