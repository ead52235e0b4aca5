#pragma once
// A temporary installation for one test: program folder, Common Files (with
// its "Jacketeer Shared" folder), registry store and covers folder, all below
// one temporary root, with the environment overrides pointing at them. The
// previous environment comes back when the root goes away. The program
// folder starts with a copy of the shipped site.ini whose web hosts, update
// server, web site and FTP server are all a dead port of 127.0.0.1
// (dead_host()), so that no test reaches a server it did not start; a test
// that wants one writes its own host keys. The shared folder starts with a
// copy of Freshen's shipped site.ini, its update server dead likewise. The printer list holds
// one virtual PDF printer, "Test PDF", writing into <root>/pdf.
// XDG_DATA_HOME and XDG_CONFIG_HOME point at <root>/xdg-data and
// <root>/xdg-config, so desktop files a test writes stay below the root.

#include "support/env_guard.h"

#include <QString>
#include <QTemporaryDir>

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    QString root() const { return m_dir.path(); }
    QString program_dir() const;
    QString common_files() const;
    QString shared_dir() const;
    QString registry() const;
    QString covers_dir() const;
    QString xdg_data_home() const { return root() + "/xdg-data"; }
    QString xdg_config_home() const { return root() + "/xdg-config"; }

    // Writes bytes to a file below the root (path relative to the root),
    // making its folders. Returns the full path.
    QString write(const QString& relative, const QByteArray& bytes);

private:
    QTemporaryDir m_dir;
    EnvGuard m_env;
};

// The shipped site.ini with every server in it a dead host, as TempRoot
// writes it.
QByteArray site_ini_with_dead_hosts();

// The same for Freshen's site.ini, which TempRoot writes into the shared
// folder.
QByteArray shared_site_ini_with_dead_hosts();

// Path of a built program ("jreg", "varevu", ...) in the build tree, or in
// the build tree JK_PROGRAMS_BUILD names when it is set.
QString built_program(const QString& name);

// Path of a file below the source tree's tests/data folder.
QString test_data(const QString& relative);
