#pragma once
// This build installed for a new user, as `make install` (the install step
// of `make run`) does: the programs, their data and site.ini in the user's
// data folder, nothing else.

#include "support/temp_root.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// This build, installed as `make install` does, into a user's folders below
// root (home, data, config, runtime) with no session bus; env becomes that user's environment,
// without the caller's own JACKETEER_ and XDG_ variables. The installer's
// output when it failed, else the empty text. The caller's target defines
// JK_CMAKE_COMMAND (the cmake that configured this build). With
// JK_PROGRAMS_BUILD set, the installed programs are then that build tree's
// (an older commit's, or one with a change put in to see what finds it).
inline QString install_build(const QString& root, QProcessEnvironment& env)
{
    QDir().mkpath(root + "/home");
    env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys())
        if (name.startsWith("JACKETEER_") || name.startsWith("XDG_"))
            env.remove(name);
    env.insert("HOME", root + "/home");
    env.insert("XDG_DATA_HOME", root + "/data");
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_RUNTIME_DIR", root);
    // No session bus: without an address libdbus "autolaunches" one, its
    // connection thread forking a child that can deadlock on a lock another
    // thread held at the fork (seen under the sanitizers: jacketeer hung
    // before its first line). A bus that is not there fails at once.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/no-session-bus");
    QProcess install;
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(JK_CMAKE_COMMAND, {"--install", JK_BINARY_DIR});
    if (!install.waitForFinished(120000))
        return QStringLiteral("the installation did not end");
    if (install.exitCode() != 0)
        return QString::fromLocal8Bit(install.readAll());
    if (qEnvironmentVariableIsEmpty("JK_PROGRAMS_BUILD"))
        return {};
    static const QStringList programs = {"jacketeer", "varevu",  "varevu_core.so",  "varevu_window.so",
                                         "freshen",   "updater", "updater_stage.so"};
    QDirIterator it(root + "/data", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString installed = it.next();
        if (!programs.contains(it.fileName()))
            continue;
        const QString built = built_program(it.fileName());
        if (built.isEmpty())
            return "JK_PROGRAMS_BUILD has no " + it.fileName();
        const QFile::Permissions permissions = QFile::permissions(installed);
        if (!QFile::remove(installed) || !QFile::copy(built, installed) ||
            !QFile::setPermissions(installed, permissions))
            return "could not put " + built + " in place of " + installed;
    }
    return {};
}
