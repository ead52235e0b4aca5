#pragma once
// Varevu, the transfer program: started hidden by Jacketeer, it records its
// own installation, stops with "Upgrade Needed" when the main program is
// older than 3.6.4 (answering a pending request with False first), and
// carries out the request of the registry values (run_request) only when
// its command line is exactly "jacketeer".

#include <QByteArray>
#include <QProcessEnvironment>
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

// The Qt platforms to try, in order, for the one window Varevu may show
// ("Upgrade Needed"), or empty when there is no display to show it on: the
// platform the user chose (QT_QPA_PLATFORM) unless it draws off screen,
// else the X display (DISPLAY) and the Wayland one (WAYLAND_DISPLAY). The
// list ends in "offscreen", so a display that does not answer leaves Qt on
// that platform instead of ending the program; the message then goes to the
// standard error stream as without a display.
QByteArray window_platforms(const QProcessEnvironment& env);

// True for a platform on which no person sees a window.
inline bool draws_off_screen(const QString& platform)
{
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace varevu
