// The two companions the main program starts at every start (Varevu and the
// updater, to record their versions) load no more than that run needs: no
// libcurl with its TLS, Kerberos and LDAP libraries, no window libraries.
// Their transfers load libcurl at the first call, and Varevu's one window
// lives in a module of its own.

#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

// The libraries the dynamic loader maps for program, one line each, as the
// loader lists them when asked to trace instead of running it.
QString loaded_libraries(const QString& program)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(program, {});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

TEST(CompanionLibraries, RecordingRunLoadsNeitherLibcurlNorWindowLibraries)
{
    for (const char* name : {"varevu", "updater"}) {
        SCOPED_TRACE(name);
        const QString program = built_program(QString::fromLatin1(name));
        ASSERT_FALSE(program.isEmpty());
        const QString libraries = loaded_libraries(program);
        // The trace itself worked: the C library is there. The store's
        // SQLite may be a library of its own or linked into the program.
        ASSERT_TRUE(libraries.contains(QStringLiteral("libc.so"))) << libraries.toStdString();
        // Both programs are built without Qt altogether: Varevu's Qt side is
        // a module loaded only by the runs that need it.
        for (const char* unwanted : {"libcurl", "libgnutls", "libQt6Core", "libQt6Widgets", "libQt6Gui", "libsodium"})
            EXPECT_FALSE(libraries.contains(QString::fromLatin1(unwanted))) << unwanted;
    }
}

}  // namespace
