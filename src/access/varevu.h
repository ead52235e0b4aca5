#pragma once
// Varevu, the transfer program: started hidden by Jacketeer, it records its
// own installation, stops with "Upgrade Needed" when the main program is
// older than 3.6.4, and carries out the request of the registry values
// (run_request) only when its command line is exactly "jacketeer".

#include <QString>
#include <QStringList>

namespace varevu {

inline constexpr int major = 2;
inline constexpr int minor = 3;
inline constexpr int revision = 1;

// "2.3.1".
QString version_text();

// The oldest main program version this Varevu works with.
inline const QString k_oldest_main_version = QStringLiteral("3.6.4");

// The entry routine. args: the command-line arguments after the program name.
// Returns the process exit code.
int access_main(const QStringList& args);

}  // namespace varevu
