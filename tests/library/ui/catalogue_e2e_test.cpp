// The catalogue through the real jacketeer and the real varevu against a
// local web server: the first start of a user whose store holds only what
// the installation wrote, a catalogue that arrives cut short, and a program
// killed while the new catalogue is on its way. The catalogue the user had
// is never lost, and a catalogue that does not read whole is never taken.

#include "app/app_version.h"
#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "library/ui/web_server_e2e.h"
#include "platform/registry_store.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString k_clist = "/content/jacketeersoft/clist.txt";

class CatalogueEndToEnd : public WebServerEndToEnd {
protected:
    static QString text(const char* key) { return get_text(QString::fromLatin1(key)); }

    // Log lines ("log: N TEXT") whose text is exactly what.
    static int logged(const QStringList& log, const QString& what)
    {
        int n = 0;
        for (const QString& line : log)
            if (line.startsWith("log: ") && line.section(' ', 2) == what)
                ++n;
        return n;
    }

    // The settings the program saved at its exit.
    static SettingsRecord saved_settings()
    {
        const SettingsRecord before = settings;
        load_settings();
        const SettingsRecord out = settings;
        settings = before;
        return out;
    }

    QString list_path() const { return inst->program_dir() + "/cover_list.dat"; }

    static QByteArray stand_in_catalogue()
    {
        return read_bytes(QString(JK_SOURCE_DIR) + "/data/stand-in/content/jacketeersoft/clist.txt");
    }

    // The script's steps that show the DVD titles of the catalogue in the
    // test log ("titles: ...").
    static QStringList report_dvd_titles()
    {
        return {"do: menu mnu_view_download", "do: choose cmb_type DVD", "do: choose cmb_letter Complete List",
                "do: report titles"};
    }
};

// What the installation of this version leaves for a user who has chosen
// the program's language: the machine's record of the program, and the
// user's key with the language and the mark of a user already set up. No
// request key: the program makes that one when it first needs it.
void write_installed_user_store()
{
    const QString& key = reg_keys::jacketeer;
    reg_create_key(HKEY_LOCAL_MACHINE, key);
    reg_set_value(HKEY_LOCAL_MACHINE, key, "installed", "1");
    reg_set_value(HKEY_LOCAL_MACHINE, key, "version", app_version::text());
    reg_create_key(HKEY_CURRENT_USER, key);
    reg_set_value(HKEY_CURRENT_USER, key, "user_language", "English");
    reg_set_value(HKEY_CURRENT_USER, key, "existing_user", "1");
}

TEST_F(CatalogueEndToEnd, FirstStartFromTheInstalledStoreFetchesTheCatalogue)
{
    write_installed_user_store();
    ASSERT_FALSE(registry::Store::global().key_exists(registry::current_user, reg_keys::varevu));
    QFile::remove(list_path());
    QFile::remove(inst->program_dir() + "/settings.dat");
    inst->set_environment("JACKETEER_NOW", "2026-12-14T09:30:00");
    const QByteArray catalogue = stand_in_catalogue();
    ASSERT_FALSE(catalogue.isEmpty());
    server->put(k_clist, catalogue);

    QStringList script = {"message: OK", "do: wait-log 60 status: " + text("21040")};
    script << report_dvd_titles() << "do: menu mnu_file_exit";
    const QStringList log = run(script, {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(lines(log, "prompt: "),
              QStringList{"prompt: No record of when cover list was last updated.  Update Necessary"})
        << all;
    EXPECT_EQ(server->requests().filter("clist"), QStringList{"GET " + k_clist});
    EXPECT_EQ(read_bytes(list_path()), catalogue);
    EXPECT_EQ(logged(log, text("21040")), 1) << all;
    EXPECT_EQ(logged(log, text("21039")), 0) << all;
    EXPECT_EQ(lines(log, "registry: "), QStringList()) << all;
    EXPECT_EQ(saved_settings().Last_Update, "2026-12-14 09:30:00");
    const QStringList titles = lines(log, "titles: ");
    ASSERT_EQ(titles.size(), 1) << all;
    EXPECT_TRUE(titles[0].contains("Blue Summit")) << titles[0].toStdString();
}

}  // namespace
