// The road back from a lost language file, with the real programs in a test
// installation: jacketeer finds language.dat gone, says so and starts
// freshen; freshen, against a local update server, puts the listed file back
// into the program folder; jacketeer then starts as before.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "update_records.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace {

class FreshenRecovery : public ProgramEndToEnd {
protected:
    FreshenRecovery() : ProgramEndToEnd(Screen::offscreen) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        server = std::make_unique<LocalHttpServer>(inst->root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        write_bytes(inst->shared_dir() + "/site.ini", shared_site_ini(server->host(), test_list_keys().public_base64));
    }

    void TearDown() override
    {
        server.reset();
        ProgramEndToEnd::TearDown();
    }

    // Runs jacketeer with the script; its test log (and that of any program
    // it started, which shares it).
    QStringList run_jacketeer(const QStringList& script) { return run(script, {}, {.timeout_ms = 120000}); }

    std::unique_ptr<LocalHttpServer> server;
};

TEST_F(FreshenRecovery, LostLanguageFileComesBackThroughFreshenAndTheProgramStartsAgain)
{
    // One normal start: the installation check records the program folder.
    const QStringList first = run_jacketeer({"do: menu mnu_file_exit"});
    ASSERT_GE(index_of_prefix(first, "ready: "), 0) << first.join('\n').toStdString();
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "install_dir"), inst->program_dir());

    const QString language_path = inst->program_dir() + "/language.dat";
    const QByteArray language = read_bytes(language_path);
    ASSERT_FALSE(language.isEmpty());
    ASSERT_TRUE(QFile::remove(language_path));
    const ServedPackage package{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", language};
    server->put("/content/freshen/Jacketeer/language.dat", package.bytes);
    ASSERT_TRUE(sign_list_file(server->put("/content/freshen/UpdateList/updates.txt", update_record(package))));

    // jacketeer ends at the hand-over before its script runs: the "do:"
    // lines are those of the freshen it starts, which reads the same script.
    const QString shot = artifacts_dir("freshen") + "/scan_window.png";
    QFile::remove(shot);
    const QStringList handover =
        run_jacketeer({"scan_grab: " + shot, "do: wait-log 10 freshen-list: ", "do: press cmd_next",
                       "do: wait-log 10 freshen-page: 2", "do: press cmd_next", "do: wait-log 20 status: Successfully",
                       "do: report label lbl_updated2", "do: press cmd_next"});
    const int message = index_of_prefix(handover, "prompt: Language File Missing, acquire from Freshen");
    ASSERT_GE(message, 0) << handover.join('\n').toStdString();
    EXPECT_GT(index_of_prefix(handover, "start: freshen"), message);
    EXPECT_EQ(index_of_prefix(handover, "ready: "), -1);
    ASSERT_TRUE(started_programs_end(handover, 60000));

    const QStringList log = inst->log_lines();
    const QString text = log.join('\n');
    EXPECT_TRUE(log.contains("freshen-offer: [Jacketeer Component] - Language")) << text.toStdString();
    EXPECT_TRUE(log.contains("status: Successfully Update Products")) << text.toStdString();
    EXPECT_TRUE(log.contains("label: lbl_updated2 | System is up to date. | tip ")) << text.toStdString();
    EXPECT_EQ(read_bytes(language_path), language);
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::language_record, "version"), "1.0.1");
    EXPECT_FALSE(QImage(shot).isNull()) << shot.toStdString();

    const QStringList again = run_jacketeer({"do: menu mnu_file_exit"});
    EXPECT_GE(index_of_prefix(again, "ready: "), 0) << again.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(again, "prompt: Language File Missing"), -1);
}

}  // namespace
