// Varevu's registration run, driven through the real program against a
// temporary registry store.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/file_contents.h"
#include "support/program_run.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <optional>

namespace {

const QString& k_own_key = reg_keys::varevu;
const QString& k_main_key = reg_keys::jacketeer;

TEST(Varevu, RecordsItsInstallationAndStopsAnOldMainProgram)
{
    const QString varevu = built_program("varevu");
    ASSERT_FALSE(varevu.isEmpty());
    struct Case {
        std::optional<QString> main_version;
        QStringList args;
        bool upgrade_needed;
    } cases[] = {
        {std::nullopt, {}, true},  // no version at all
        {"3.6.3", {}, true},
        {"0.9.9", {"jacketeer"}, true},
        {"3.6.4", {}, false},
        {"3.7.0", {}, false},
        {"3.10.0", {}, false},
        {"4.0.0", {"jacketeer"}, false},
        {"4.0.0", {"something", "else"}, false},
        {"", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main_version.value_or("(none)").toStdString() + " " + c.args.join(' ').toStdString());
        TempRoot root;
        const QString log = root.root() + "/test.log";
        qputenv("JACKETEER_TEST_SCRIPT", root.write("script.txt", "").toLocal8Bit());
        qputenv("JACKETEER_TEST_LOG", log.toLocal8Bit());
        if (c.main_version) {
            reg_create_key(HKEY_LOCAL_MACHINE, k_main_key);
            reg_set_value(HKEY_LOCAL_MACHINE, k_main_key, "version", *c.main_version);
        }

        const ProgramRun r = run_program(varevu, c.args);
        EXPECT_EQ(r.exit_code, 0) << r.stderr_text.toStdString();
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_own_key, "installed"), "1");
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_own_key, "version"), "2.3.1");
        EXPECT_EQ(read_text(log).contains("prompt: Upgrade Needed\n"), c.upgrade_needed) << read_text(log).toStdString();
    }
}

TEST(Varevu, MessageGoesToStandardErrorOutsideTheTestMode)
{
    TempRoot root;
    const ProgramRun r = run_program(built_program("varevu"), {});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.stderr_text.contains("Upgrade Needed")) << r.stderr_text.toStdString();
}

TEST(Varevu, JregShowsTheRecord)
{
    TempRoot root;
    const QString jreg = built_program("jreg");
    ASSERT_FALSE(jreg.isEmpty());
    ASSERT_EQ(run_program(built_program("varevu"), {}).exit_code, 0);
    QProcess p;
    p.start(jreg, {"get", "HKLM", k_own_key, "version"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), "2.3.1");
}

}  // namespace
