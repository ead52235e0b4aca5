/*
 * Builds each path anew on every call from environment variables, the home folder and the
 * executable's place; nothing is cached, and no folder is created or checked for existence. The
 * public functions lean on one another, so an override moves what is built on it:
 * JACKETEER_COMMON_FILES also moves shared_path(), and with it where program_path() finds freshen
 * and updater.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace folders {
namespace {

QString env_path(const char* name)
{
    const QByteArray v = qgetenv(name);
    // A variable set to nothing counts as unset. A relative value is passed on as it is; only
    // xdg_dir() turns one down.
    if (v.isEmpty())
        return {};
    return QDir::cleanPath(QString::fromLocal8Bit(v));
}

QString xdg_dir(const char* var, const char* fallback_below_home)
{
    const QString v = env_path(var);
    if (!v.isEmpty() && QDir::isAbsolutePath(v))
        return v;
    return QDir::homePath() + "/" + fallback_below_home;
}

QString executable_dir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object yet (tools, early start-up): ask the kernel.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.symLinkTarget()).absolutePath();
}

}  // namespace

QString app_path()
{
    const QString v = env_path("JACKETEER_PROGRAM_DIR");
    return v.isEmpty() ? executable_dir() : v;
}

QString default_common_files_path()
{
    return xdg_dir("XDG_DATA_HOME", ".local/share") + "/Tessaly/Common Files";
}

QString common_files_path()
{
    const QString v = env_path("JACKETEER_COMMON_FILES");
    return v.isEmpty() ? default_common_files_path() : v;
}

QString shared_path()
{
    return common_files_path() + "/Jacketeer Shared";
}

QString registry_path()
{
    const QString v = env_path("JACKETEER_REGISTRY");
    return v.isEmpty() ? xdg_dir("XDG_CONFIG_HOME", ".config") + "/Tessaly/registry.db" : v;
}

QString covers_path()
{
    const QString v = env_path("JACKETEER_COVERS_DIR");
    // env_path() has cleaned the override, so "/tmp/c/" arrives as "/tmp/c" and leaves with one
    // slash again.
    return (v.isEmpty() ? app_path() + "/Covers" : v) + "/";
}

QString program_path(const QString& name)
{
    QString n = name.trimmed().toLower();
    // The text is lower case by now, so " Varevu.EXE" becomes "varevu", which is also the spelling
    // in the returned path.
    if (n.endsWith(".exe"))
        n.chop(4);
    if (n == "jacketeer" || n == "varevu")
        return app_path() + "/" + n;
    if (n == "freshen" || n == "updater")
        return shared_path() + "/" + n;
    return {};
}

QString xdg_data_home()
{
    return xdg_dir("XDG_DATA_HOME", ".local/share");
}

QString xdg_config_home()
{
    return xdg_dir("XDG_CONFIG_HOME", ".config");
}

QString default_install_path()
{
    return xdg_dir("XDG_DATA_HOME", ".local/share") + "/Tessaly/Jacketeer";
}

}  // namespace folders
