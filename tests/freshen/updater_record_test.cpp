// The updater's record run carries no Qt: the run at every start of the
// main program maps neither QtCore nor the module that puts a staged
// Freshen in place, and that module is loaded only when it is safe.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "freshen/staging.h"
#include "freshen/updater_record.h"
#include "freshen/updater_run.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/log_wait.h"
#include "support/program_e2e.h"
#include "update_records.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

class UpdaterRecordRun : public ProgramEndToEnd {
protected:
    UpdaterRecordRun() : ProgramEndToEnd(Screen::offscreen) {}

    void TearDown() override
    {
        m_env.restore();
        ProgramEndToEnd::TearDown();
    }

    QString record_updates() const { return inst->shared_dir() + "/updates"; }

    // What the loader wrote of the libraries it mapped for the programs run
    // since the call that set the trace up.
    QByteArray loader_trace() const
    {
        QByteArray all;
        QDirIterator it(inst->root() + "/ld-trace", {"libs.*"}, QDir::Files);
        while (it.hasNext())
            all += read_bytes(it.next());
        return all;
    }

    void trace_loader()
    {
        QDir().mkpath(inst->root() + "/ld-trace");
        m_env.set("LD_DEBUG", "libs");
        m_env.set("LD_DEBUG_OUTPUT", inst->root() + "/ld-trace/libs");
    }

    EnvGuard m_env;
};

TEST_F(UpdaterRecordRun, MapsNoQtAndWritesTheRecord)
{
    // The record's type as the Qt programs wrote it before: a text.
    reg_delete_key_tree(HKEY_LOCAL_MACHINE, reg_keys::updater_record);
    trace_loader();
    EXPECT_EQ(inst->run("updater"), 0);
    m_env.restore();
    const QByteArray trace = loader_trace();
    // The trace itself worked: the store's library was mapped.
    ASSERT_TRUE(trace.contains("libsqlite3")) << trace.left(2000).toStdString();
    EXPECT_FALSE(trace.contains("libQt6Core"));
    EXPECT_FALSE(trace.contains(freshen::k_updater_stage_file));
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::updater_record, "installed"), "1");
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::updater_record, "version"), freshen::updater_version_text());
}

TEST_F(UpdaterRecordRun, TheRecordKeyIsTheQtProgramsOne)
{
    EXPECT_EQ(QString::fromLatin1(freshen::k_updater_record_key), reg_keys::updater_record);
}

// A store that cannot be written: the run still ends with 0, and the test
// log says, step by step, what could not be written, in the Qt programs'
// words.
TEST_F(UpdaterRecordRun, TellsWhatCouldNotBeWritten)
{
    // A folder where the store should be: no store can be opened there.
    QDir().mkpath(inst->root() + "/store-folder");
    inst->set_environment("JACKETEER_REGISTRY", inst->root() + "/store-folder");
    EXPECT_EQ(inst->run("updater"), 0);
    const QString where = QStringLiteral("HKLM\\Software\\Tessaly\\SHARED\\Updater");
    const QStringList expected = {
        "registry: Could not make the registry key " + where + ": the store could not be written",
        "registry: Could not write the registry value \"installed\" under " + where +
            ": the store could not be written",
        "registry: Could not write the registry value \"version\" under " + where + ": the store could not be written",
    };
    EXPECT_EQ(inst->log_lines(), expected);
}

// A staged Freshen is put in place by the module only while no one but its
// owner may change the module; otherwise the updater loads nothing, ends
// with 1 and leaves everything staged for a later start.
TEST_F(UpdaterRecordRun, LoadsTheModuleOnlyWhenItIsSafe)
{
    const struct {
        const char* name;
        QFile::Permissions module;
        bool replaced;
    } cases[] = {
        {"a private module",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
             QFile::ReadOther | QFile::ExeOther,
         true},
        {"a module its group may change",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther,
         false},
    };
    const QString shared = inst->shared_dir();
    const QString program = shared + "/freshen";
    const QByteArray built_freshen = read_bytes(program);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies of the updater and its module in the shared folder, so that
        // the module found beside the program is the one whose mode is set.
        for (const char* name : {"updater", freshen::k_updater_stage_file}) {
            QFile::remove(shared + "/" + name);
            ASSERT_TRUE(QFile::copy(built_program(name), shared + "/" + name));
        }
        ASSERT_TRUE(QFile::setPermissions(shared + "/" + freshen::k_updater_stage_file, c.module));
        QFile::remove(program);
        write_bytes(program, built_freshen);
        QFile::setPermissions(program, QFile::permissions(built_program("freshen")));
        QFile::remove(inst->log_path());
        write_bytes(record_updates() + "/freshen.new", k_new_freshen);
        ASSERT_TRUE(freshen::write_manifest(record_updates(), {"freshen.new", sha256_hex(k_new_freshen)}));

        EXPECT_EQ(inst->run("updater"), c.replaced ? 0 : 1);
        EXPECT_EQ(read_bytes(program), c.replaced ? k_new_freshen : built_freshen);
        EXPECT_EQ(freshen::read_manifest(record_updates()).has_value(), !c.replaced);
        if (!c.replaced)
            EXPECT_GE(index_of_prefix(inst->log_lines(), "updater: the staged Freshen cannot be put in place: other "
                                                         "users may change it"),
                      0)
                << inst->log_lines().join('\n').toStdString();
        if (c.replaced) {
            const QString mark = shared + "/new-freshen-ran";
            EXPECT_TRUE(wait_for_lines(
                mark, [&](const QStringList&) { return read_bytes(mark) == "ran"; }, 10000));
        }
        QFile::remove(shared + "/new-freshen-ran");
        QDir(record_updates()).removeRecursively();
    }
}

}  // namespace

namespace {

// A module that is safe to load but no module the loader takes (a file cut
// short, another file in its place): the updater ends with 1, says so in
// the test log and leaves everything staged.
TEST_F(UpdaterRecordRun, AModuleTheLoaderRefusesLeavesEverythingStaged)
{
    const QString shared = inst->shared_dir();
    const QString program = shared + "/freshen";
    const QByteArray built_freshen = read_bytes(program);
    QFile::remove(shared + "/updater");
    ASSERT_TRUE(QFile::copy(built_program("updater"), shared + "/updater"));
    const QString module = shared + "/" + freshen::k_updater_stage_file;
    QFile::remove(module);
    write_bytes(module, "not a module");
    ASSERT_TRUE(QFile::setPermissions(
        module, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther));
    QFile::remove(inst->log_path());
    write_bytes(record_updates() + "/freshen.new", k_new_freshen);
    ASSERT_TRUE(freshen::write_manifest(record_updates(), {"freshen.new", sha256_hex(k_new_freshen)}));

    EXPECT_EQ(inst->run("updater"), 1);
    EXPECT_EQ(read_bytes(program), built_freshen);
    EXPECT_TRUE(freshen::read_manifest(record_updates()).has_value());
    EXPECT_GE(index_of_prefix(inst->log_lines(),
                              "updater: the staged Freshen cannot be put in place: the module could not be loaded"),
              0)
        << inst->log_lines().join('\n').toStdString();
    QDir(record_updates()).removeRecursively();
    QFile::remove(module);
    QFile::remove(shared + "/updater");
}

}  // namespace
