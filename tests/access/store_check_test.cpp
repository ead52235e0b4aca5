// Varevu and jreg against a registry store they must not rely on: held by
// another process's write past their wait, or broken on disk. Each runs the
// main program's start check first: it names the store and the reason,
// ends with the store's exit code (never the "missing value" answer) and
// writes nothing.

#include "access/access_fixture.h"
#include "app/registry_check.h"
#include "app/registry_keys.h"
#include "platform/registry_store.h"
#include "support/env_guard.h"
#include "support/program_run.h"
#include "support/small_disk.h"
#include "support/store_trouble.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <cerrno>
#include <optional>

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

// A store on a disk filled to its last block, made by jreg itself. SQLite
// cannot make or grow the files a WAL reader needs beside it (when no other
// program has the store open) nor the -wal a write needs: reading answers
// as ever, a write fails naming the system's reason, and the store is as it
// was once the disk has room again.
TEST(FullDiskStore, AStoreOnAFullDiskIsReadAndAWriteSaysWhy)
{
    const struct {
        const char* name;
        bool held_open;  // another program has the store open meanwhile
    } cases[] = {
        {"no other program has it open", false},
        {"another program has it open", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempRoot root;
        EnvGuard env;
        const QString folder = root.root() + "/small";
        SmallDisk disk(folder, qint64{3} * 1024 * 1024);
        ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
        env.set("JACKETEER_REGISTRY", folder + "/registry.db");
        const QString jreg = built_program("jreg");
        ASSERT_EQ(run_program(jreg, {"create", "HKCU", "Software\\Tessaly\\Test"}).exit_code, 0);
        ASSERT_EQ(run_program(jreg, {"set", "HKCU", "Software\\Tessaly\\Test", "kept", "old text"}).exit_code, 0);
        std::optional<registry::Store> other;
        if (c.held_open) {
            other.emplace(folder + "/registry.db");
            ASSERT_TRUE(other->is_open());
            QVariant data;
            int type = 0;
            ASSERT_EQ(other->query_value(registry::current_user, "Software\\Tessaly\\Test", "kept", &type, &data),
                      registry::ok);
        }
        ASSERT_TRUE(disk.fill());

        const ProgramRun got = run_program(jreg, {"get", "HKCU", "Software\\Tessaly\\Test", "kept"});
        EXPECT_EQ(got.exit_code, 0) << got.stderr_text.toStdString();
        EXPECT_EQ(got.stdout_bytes, "old text\n");
        const ProgramRun listed = run_program(jreg, {"list", "HKCU", "Software\\Tessaly\\Test"});
        EXPECT_EQ(listed.exit_code, 0) << listed.stderr_text.toStdString();
        EXPECT_EQ(listed.stdout_bytes, "kept\n");

        // A value larger than any room SQLite may still find in its pages.
        const QString large(100000, QChar(u'x'));
        const ProgramRun set = run_program(jreg, {"set", "HKCU", "Software\\Tessaly\\Test", "kept", large});
        EXPECT_EQ(set.exit_code, registry_store_exit_code) << set.stderr_text.toStdString();
        EXPECT_TRUE(set.stderr_text.contains(qt_error_string(ENOSPC))) << set.stderr_text.toStdString();

        disk.free();
        other.reset();
        const ProgramRun after = run_program(jreg, {"get", "HKCU", "Software\\Tessaly\\Test", "kept"});
        EXPECT_EQ(after.exit_code, 0) << after.stderr_text.toStdString();
        EXPECT_EQ(after.stdout_bytes, "old text\n");
    }
}

}  // namespace
