// Varevu and jreg against a registry store they must not rely on: held by
// another process's write past their wait, or broken on disk. Each runs the
// main program's start check first: it names the store and the reason,
// ends with the store's exit code (never the "missing value" answer) and
// writes nothing.

#include "access/access_fixture.h"
#include "app/registry_check.h"
#include "app/registry_keys.h"
#include "support/env_guard.h"
#include "support/program_run.h"
#include "support/store_trouble.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>

namespace {

const char* const k_wait_ms = "1500";  // the programs' bounded wait in these tests

struct StoreUser {
    const char* name;
    const char* program;
    QStringList args;
};

// Runs that would read or write the store: a pending download (Varevu would
// write server, results and http_success), the registration (installed and
// version), and jreg reading a value that is there and writing one.
const QList<StoreUser>& runs()
{
    static const QList<StoreUser> all = {
        {"varevu request run", "varevu", {"jacketeer"}},
        {"varevu registration run", "varevu", {}},
        {"jreg get", "jreg", {"get", "HKCU", reg_keys::varevu, "server_file"}},
        {"jreg set", "jreg", {"set", "HKCU", reg_keys::varevu, "server", "1"}},
    };
    return all;
}

class StoreCheckTest : public VarevuTest {
protected:
    void SetUp() override
    {
        VarevuTest::SetUp();
        env.set("JACKETEER_REGISTRY_WAIT_MS", k_wait_ms);
        // A download request whose run would write three values.
        set_value("server_file", "Some_Movie");
        set_value("file_type", "dvd");
    }

    EnvGuard env;
};

TEST_F(StoreCheckTest, AStoreHeldByAnotherWriterIsNamedAndNothingIsWritten)
{
    const QString store = m_root.registry();
    for (const StoreUser& run : runs()) {
        SCOPED_TRACE(run.name);
        const QString before = jreg_dump(QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(before.contains("server_file")) << before.toStdString();
        ProgramRun r;
        {
            // Held until the run has ended: the answer can only come from a
            // program that gave up waiting.
            HeldStoreLock lock(store);
            ASSERT_TRUE(lock.held());
            r = run_program(built_program(run.program), run.args);
            EXPECT_TRUE(lock.still_held());
        }
        EXPECT_EQ(r.exit_code, registry_store_exit_code) << r.stderr_text.toStdString();
        EXPECT_TRUE(r.stderr_text.contains(store + "\nThe store is in use by another program"))
            << r.stderr_text.toStdString();
        EXPECT_TRUE(r.stdout_bytes.isEmpty()) << r.stdout_bytes.toStdString();
        EXPECT_EQ(jreg_dump(QProcessEnvironment::systemEnvironment()).toStdString(), before.toStdString());
    }
}

TEST_F(StoreCheckTest, ABrokenStoreIsNamedWithTheReasonAndLeftAsItWas)
{
    for (const StoreDamageCase& damage : store_damage_cases()) {
        for (const StoreUser& run : runs()) {
            SCOPED_TRACE(std::string(damage.name) + ", " + run.name);
            // A store path of its own, which nothing in this process has open.
            const QString store = m_root.root() + "/broken/" + damage.name + "/" + run.name + ".db";
            EnvGuard broken;
            broken.set("JACKETEER_REGISTRY", store);
            damage_store(store, damage.damage);
            const QStringList before = folder_snapshot(m_root.root());

            const ProgramRun r = run_program(built_program(run.program), run.args);
            EXPECT_EQ(r.exit_code, registry_store_exit_code) << r.stderr_text.toStdString();
            EXPECT_TRUE(r.stderr_text.contains(store + "\nThe store " + damage.reason)) << r.stderr_text.toStdString();
            EXPECT_TRUE(r.stdout_bytes.isEmpty()) << r.stdout_bytes.toStdString();
            EXPECT_EQ(folder_snapshot(m_root.root()).join('\n').toStdString(), before.join('\n').toStdString());
        }
    }
}

// With a usable store the answers stay as they were: jreg tells a missing
// value (1, nothing printed) from a store it cannot use (3, the reason).
TEST_F(StoreCheckTest, AUsableStoreAnswersAsBefore)
{
    const struct {
        QStringList args;
        int exit_code;
        QByteArray printed;
    } cases[] = {
        {{"get", "HKCU", reg_keys::varevu, "server_file"}, 0, "Some_Movie\n"},
        {{"get", "HKCU", reg_keys::varevu, "no_such_value"}, 1, ""},
        {{"get", "HKCU", "Software\\No\\Such\\Key", "server_file"}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun r = run_program(built_program("jreg"), c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.stderr_text.toStdString();
        EXPECT_EQ(r.stdout_bytes, c.printed);
        EXPECT_TRUE(r.stderr_text.isEmpty()) << r.stderr_text.toStdString();
    }
}

}  // namespace
