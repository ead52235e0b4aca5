#pragma once
// The real freshen in a test installation against a local update server:
// what the wizard's end-to-end tests share. The update list is written from
// packages (each record with its SHA-256 and size), the shared site.ini
// names the server and the test runs' public key, and run() signs the
// served list, starts freshen with a script and returns its test log.

#include "app/mod_reg.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/program_e2e.h"
#include "update_records.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <optional>

namespace freshen_e2e {

using Package = ServedPackage;

inline QByteArray record(const Package& p, bool with_digest = true)
{
    return update_record(p, with_digest);
}

inline const QString k_list_path = QStringLiteral("/content/freshen/UpdateList/updates.txt");

inline QString package_path(const Package& p)
{
    return "/content/freshen/" + p.app + "/" + p.pkg;
}

// The wizard shows on a virtual X display, as on a desktop.
class FreshenWizard : public ProgramEndToEnd {
protected:
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        server = std::make_unique<LocalHttpServer>(inst->root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        write_site("http://" + server->host());
        // Jacketeer installed in the program folder; Freshen's shared items in
        // the shared folder.
        set(reg_keys_jacketeer(), "installed", "1");
        set(reg_keys_jacketeer(), "version", "4.0.0");
        set(reg_keys_jacketeer(), "install_dir", inst->program_dir());
    }

    void TearDown() override
    {
        server.reset();
        ProgramEndToEnd::TearDown();
    }

    // The shared site.ini: the update server, checksums required, the
    // list's public key (the test runs' key unless given; blank: none, and
    // Freshen then takes no list), and a transfer that gives up after two
    // seconds below 100 bytes a second.
    void write_site(const QString& update_server, const std::optional<QByteArray>& public_key = std::nullopt)
    {
        write_bytes(inst->shared_dir() + "/site.ini",
                    shared_site_ini(update_server, public_key.value_or(test_list_keys().public_base64)));
    }

    // Signs the list the server holds now with the test runs' key (run()
    // does it unless sign_served_list is false; a test that starts freshen
    // itself calls it first). No list served: nothing to sign.
    void sign_served()
    {
        const QString list = server->root() + k_list_path;
        if (QFileInfo::exists(list))
            ASSERT_TRUE(sign_list_file(list)) << list.toStdString();
    }

    static QString reg_keys_jacketeer() { return QStringLiteral("Software\\Tessaly\\Jacketeer"); }

    static void set(const QString& key, const QString& name, const QString& value)
    {
        reg_create_key(HKEY_LOCAL_MACHINE, key);
        reg_set_value(HKEY_LOCAL_MACHINE, key, name, value);
    }

    // The shared items' product, installed in the shared folder.
    void install_shared_product()
    {
        set("Software\\Tessaly\\SHARED", "install_dir", inst->shared_dir());
        set("Software\\Tessaly\\SHARED", "installed", "1");
    }

    // Serves the packages and a list of their records; returns the list.
    QByteArray serve(const QList<Package>& packages)
    {
        QByteArray list;
        for (const Package& p : packages) {
            list += record(p);
            server->put(package_path(p), p.bytes);
        }
        server->put(k_list_path, list);
        return list;
    }

    // Runs freshen with the script's commands (after the list poll saw the
    // list) and returns its test log; the exit code is in last_exit.
    QStringList run(const QStringList& commands, bool wait_for_list = true)
    {
        QStringList script;
        if (wait_for_list)
            script << "do: wait-log 10 freshen-list: ";
        script << commands;
        if (sign_served_list)
            sign_served();
        // Each run's waits look at its own lines only: a fresh log.
        last_exit = run_code(script, {}, {.program = "freshen"});
        return inst->log_lines();
    }

    // The package's GET requests in the server's log.
    int requests_for(const QString& path) const { return static_cast<int>(server->requests().count("GET " + path)); }

    std::unique_ptr<LocalHttpServer> server;
    int last_exit = -1;
    // False for a test that serves its own signature (or none).
    bool sign_served_list = true;
};

}  // namespace freshen_e2e
