// Freshen's registration, driven through the real program against a
// temporary registry store.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// Starts the built freshen as a child process, waits for it to end and then reads what it left in
// the registry store and the log. Each case makes its own TempRoot before the start, so records of
// one run cannot satisfy the checks of another.
const QString& k_shared_key = reg_keys::shared;
const QString& k_own_key = reg_keys::freshen_record;

TEST(Freshen, RecordsItselfAndEndsWithAnyArgument)
{
    const QString freshen = built_program("freshen");
    ASSERT_FALSE(freshen.isEmpty());
    const QStringList arg_lists[] = {{"setupreg"}, {"anything"}};
    for (const QStringList& args : arg_lists) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // Made anew for each argument; with a shared root the second pass would find the first
        // one's records and prove nothing.
        TempRoot root;
        QProcess p;
        p.start(freshen, args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(registry::Store::global().key_exists(registry::local_machine, k_shared_key));
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_own_key, "installed"), "1");
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_own_key, "version"), "4.0.0");
    }
}

TEST(Freshen, WithoutArgumentsRecordsItselfScansAndShowsTheWizard)
{
    TempRoot root;
    EnvGuard env;
    const QString log = root.root() + "/test.log";
    // A child takes its environment at the start, so both variables are set before it. The script
    // closes the wizard, which would otherwise stay open until the wait times out.
    env.set("JACKETEER_TEST_SCRIPT", root.write("script.txt", "do: close\n"));
    env.set("JACKETEER_TEST_LOG", log);
    QProcess p;
    p.start(built_program("freshen"), {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_own_key, "version"), "4.0.0");
    // The line break is part of the check: it rules out a longer number such as 10.
    EXPECT_TRUE(read_text(log).startsWith("freshen-page: 1\n")) << read_text(log).toStdString();
}

TEST(Freshen, JregDumpShowsBothRecords)
{
    TempRoot root;
    QProcess p;
    // One QProcess runs all three programs in turn, so each has to end before the next start. The
    // dump comes last because it shows what the first two recorded.
    p.start(built_program("freshen"), {"setupreg"});
    ASSERT_TRUE(p.waitForFinished(30000));
    p.start(built_program("varevu"), {});
    ASSERT_TRUE(p.waitForFinished(30000));
    p.start(built_program("jreg"), {"dump", "HKLM"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString dump = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(dump.contains("Freshen")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("Varevu")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("\"4.0.0\"")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("\"2.3.1\"")) << dump.toStdString();
}

}  // namespace
