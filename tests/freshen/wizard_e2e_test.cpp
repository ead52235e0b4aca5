// The real freshen in a test installation, against a local update server:
// the scan, the three wizard pages driven by the script, the packages
// downloaded and put in place.

#include "app/mod_reg.h"
#include "freshen/staging.h"
#include "support/file_contents.h"
#include "support/installation.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>

namespace {

struct Package {
    QString app;
    QString title;
    QString object;
    QString ver;
    QString pkg;
    QByteArray bytes;
};

QByteArray record(const Package& p)
{
    const QByteArray digest = QCryptographicHash::hash(p.bytes, QCryptographicHash::Sha256).toHex();
    const qint64 kb = (p.bytes.size() + 512) / 1024;
    return "[APP]" + p.app.toLatin1() + "[/APP][TITLE]" + p.title.toLatin1() + "[/TITLE][OBJECT]" +
           p.object.toLatin1() + "[/OBJECT][VER]" + p.ver.toLatin1() + "[/VER][PKG]" + p.pkg.toLatin1() +
           "[/PKG][SHA256]" + digest + "[/SHA256][KB]" + QByteArray::number(kb) + "[/KB]\r\n";
}

class FreshenWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst = std::make_unique<Installation>();
        server = std::make_unique<LocalHttpServer>(inst->root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        write_bytes(inst->shared_dir() + "/site.ini",
                    "[Site]\r\nupdate_server=http://" + server->host().toLatin1() +
                        "\r\nrequire_checksum=1\r\nupdate_public_key=\r\nconnect_timeout_ms=3000\r\n"
                        "low_speed_limit=100\r\nlow_speed_time=2\r\ntransfer_time_limit=30\r\n");
        // Jacketeer installed in the program folder; Freshen's shared items in
        // the shared folder.
        set(reg_keys_jacketeer(), "installed", "1");
        set(reg_keys_jacketeer(), "version", "4.0.0");
        set(reg_keys_jacketeer(), "install_dir", inst->program_dir());
    }

    void TearDown() override
    {
        server.reset();
        inst.reset();
    }

    static QString reg_keys_jacketeer() { return QStringLiteral("Software\\Tessaly\\Jacketeer"); }

    static void set(const QString& key, const QString& name, const QString& value)
    {
        reg_create_key(HKEY_LOCAL_MACHINE, key);
        reg_set_value(HKEY_LOCAL_MACHINE, key, name, value);
    }

    void serve(const QList<Package>& packages)
    {
        QByteArray list;
        for (const Package& p : packages) {
            list += record(p);
            server->put("/content/freshen/" + p.app + "/" + p.pkg, p.bytes);
        }
        server->put("/content/freshen/UpdateList/updates.txt", list);
    }

    // Runs freshen with the script's commands; its test log.
    QStringList run(const QStringList& commands)
    {
        QStringList script = {"do: wait-log 10 freshen-list: "};
        script << commands;
        inst->set_script(script);
        // Each run's waits look at its own lines only.
        QFile::remove(inst->log_path());
        EXPECT_EQ(inst->run("freshen", {}, 60000), 0);
        return inst->log_lines();
    }

    std::unique_ptr<Installation> inst;
    std::unique_ptr<LocalHttpServer> server;
};

TEST_F(FreshenWizard, AChildAndASharedItemArriveAndAreRecordedAndARerunOffersNothing)
{
    const Package child{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(3000, 'L')};
    const Package shared{"SHARED", "Filters", "SHARED", "1.0.1", "Filtercovers.dat", QByteArray(300, 'F')};
    set("Software\\Tessaly\\SHARED", "install_dir", inst->shared_dir());
    set("Software\\Tessaly\\SHARED", "installed", "1");
    serve({child, shared});

    const QString dir = artifacts_dir("freshen");
    const QStringList shots = {dir + "/wizard_page1.png", dir + "/wizard_page2.png", dir + "/wizard_page3.png"};
    for (const QString& s : shots)
        QFile::remove(s);
    const QStringList log = run({"do: grab " + shots[0], "do: next", "do: wait-log 10 freshen-page: 2",
                                 "do: grab " + shots[1], "do: next", "do: wait-log 20 status: Successfully",
                                 "do: report progress", "do: grab " + shots[2], "do: next"});
    const QString text = log.join('\n');
    EXPECT_TRUE(log.contains("freshen-offer: [Jacketeer Component] - Language")) << text.toStdString();
    EXPECT_TRUE(log.contains("freshen-offer: [SHARED Component] - Filters")) << text.toStdString();
    EXPECT_TRUE(log.contains("status: Successfully Update Products")) << text.toStdString();
    EXPECT_EQ(read_bytes(inst->program_dir() + "/language.dat"), child.bytes);
    EXPECT_EQ(read_bytes(inst->shared_dir() + "/Filtercovers.dat"), shared.bytes);
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer\\Language", "version"), "1.0.1");
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\SHARED\\Filters", "version"), "1.0.1");
    for (const QString& s : shots)
        EXPECT_FALSE(QImage(s).isNull()) << s.toStdString();

    // Everything listed is installed now.
    const QStringList again = run({"do: next", "do: wait-log 10 freshen-page: 2", "do: next"});
    EXPECT_TRUE(again.contains("status: Your Computer System is up to date")) << again.join('\n').toStdString();
}

}  // namespace
