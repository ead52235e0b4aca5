#pragma once
// Freshen records its own installation at every start, under the machine
// keys "Software\Tessaly\SHARED" and "Software\Tessaly\SHARED\Freshen"
// (installed "1", version = its own version), so the main program and the
// update wizard know it is there. "Software\Tessaly\SHARED" also gets
// install_dir = Freshen's folder (the shared folder), where the items of the
// product SHARED are put.

#include <QString>

namespace freshen {

inline constexpr int major = 4;
inline constexpr int minor = 0;
inline constexpr int revision = 0;

// "4.0.0".
QString version_text();

// Creates the two keys, writes installed and version, and install_dir under
// the shared key; a failed step is passed over.
void record_installation();

}  // namespace freshen
