#pragma once
// This build installed for a new user, as `make install` (the install step
// of `make run`) does: the programs, their data and site.ini in the user's
// data folder, nothing else.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// This build, installed as `make install` does, into a user's folders below
// root (home, data, config, runtime); env becomes that user's environment,
// without the caller's own JACKETEER_ and XDG_ variables. The installer's
// output when it failed, else the empty text. The caller's target defines
// JK_CMAKE_COMMAND (the cmake that configured this build).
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
    QProcess install;
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(JK_CMAKE_COMMAND, {"--install", JK_BINARY_DIR});
    if (!install.waitForFinished(120000))
        return QStringLiteral("the installation did not end");
    if (install.exitCode() != 0)
        return QString::fromLocal8Bit(install.readAll());
    return {};
}
