#pragma once
// The version of this release of Jacketeer: major, minor and revision. The
// installation check records it in the registry and compares recorded
// versions with it; the main window shows it in its caption.

#include <QString>

namespace app_version {

inline constexpr int major = 4;
inline constexpr int minor = 0;
inline constexpr int revision = 0;

// Three version numbers joined by ".", as every program records its version.
inline QString dotted(int first, int second, int third)
{
    return QStringLiteral("%1.%2.%3").arg(first).arg(second).arg(third);
}

// "4.0.0".
inline QString text()
{
    return dotted(major, minor, revision);
}

}  // namespace app_version
