// Which runs of varevu load Qt: a cover download and the record run map no
// Qt library and not the module of its Qt side; the runs that need it (a
// catalogue, an old main program) load that module and answer as always.

#include "access/access_fixture.h"
#include "access/core_module.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/local_servers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// Mapped by every run, whatever else the program carries inside itself.
constexpr char k_c_library[] = "libc.so";

class VarevuLoads : public VarevuTest {
protected:
    void TearDown() override
    {
        m_env.restore();
        VarevuTest::TearDown();
    }

    // What the loader wrote of the libraries it mapped for the run.
    QByteArray traced_run(const QStringList& args = {QStringLiteral("jacketeer")}, const char* what = "libs")
    {
        const QString folder = m_root.root() + "/ld-trace";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        m_env.set("LD_DEBUG", what);
        m_env.set("LD_DEBUG_OUTPUT", folder + "/libs");
        m_last = run_varevu(args);
        m_env.restore();
        QByteArray all;
        QDirIterator it(folder, {"libs.*"}, QDir::Files);
        while (it.hasNext())
            all += read_bytes(it.next());
        return all;
    }

    EnvGuard m_env;
    ProgramRun m_last;
};

TEST_F(VarevuLoads, ACoverDownloadAndTheRecordMapNoQt)
{
    LocalHttpServer server(m_root.root() + "/server");
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QByteArray image = cover_bytes(5000);
    server.put("/content/jacketeersoft/dvd/Some_Title_full.jpg", image);
    write_site({{"main_web_host", server.host()}, {"second_web_host", server.host()}});
    set_value("file_type", "dvd");
    set_value("server_file", "Some_Title");

    QByteArray trace = traced_run();
    EXPECT_EQ(m_last.exit_code, 0) << m_last.stderr_text.toStdString();
    EXPECT_EQ(value("http_success"), std::optional<QString>("True"));
    EXPECT_EQ(read_bytes(m_root.covers_dir() + "/DVD/Some_Title_full.jpg"), image);
    // The trace itself worked: the C library and libcurl were mapped. The
    // store's SQLite may be a library of its own or inside the program.
    ASSERT_TRUE(trace.contains(k_c_library)) << trace.left(2000).toStdString();
    EXPECT_TRUE(trace.contains("libcurl"));
    EXPECT_FALSE(trace.contains("libQt6"));
    EXPECT_FALSE(trace.contains(k_core_module_file));

    trace = traced_run({});
    EXPECT_EQ(m_last.exit_code, 0);
    ASSERT_TRUE(trace.contains(k_c_library));
    EXPECT_FALSE(trace.contains("libQt6"));
    EXPECT_FALSE(trace.contains("libcurl")) << "the record transfers nothing";
}

TEST_F(VarevuLoads, RunsThatNeedQtLoadItsSide)
{
    struct Case {
        const char* what;
        QString file_type;
        QString main_version;
        QString result;
    } cases[] = {
        {"a catalogue", "list", "4.0.0", "http_success"},
        {"an old main program", "dvd", "3.6.3", "http_success"},
    };
    write_site({{"main_web_host", dead_host()}, {"second_web_host", dead_host()}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version", c.main_version);
        set_value("file_type", c.file_type);
        set_value("server_file", "Some_Title");
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, c.result);
        const QByteArray trace = traced_run();
        EXPECT_EQ(m_last.exit_code, 0) << m_last.stderr_text.toStdString();
        EXPECT_TRUE(trace.contains(k_core_module_file)) << trace.left(2000).toStdString();
        EXPECT_TRUE(trace.contains("libQt6Core"));
        EXPECT_EQ(value(c.result), std::optional<QString>("False"));
    }
}

// A run on the Qt side opens the store through the one SQLite of the
// process: a second copy beside the program's would not see the program's
// POSIX locks on the store, and closing a file in one would drop the other's.
// The program either needs the shared library itself or carries its own
// copy, which the module must then use.
TEST_F(VarevuLoads, TheQtSideOpensTheStoreThroughTheProgramsSqlite)
{
    write_site({{"main_web_host", dead_host()}, {"second_web_host", dead_host()}});
    set_value("file_type", "list");
    set_value("server_file", "Some_Title");
    const QByteArray trace = traced_run({QStringLiteral("jacketeer")}, "files,bindings");
    EXPECT_EQ(m_last.exit_code, 0) << m_last.stderr_text.toStdString();
    const QByteArray program = QFile::encodeName(built_program(QStringLiteral("varevu")));
    bool shared_in_program = false;
    QList<QByteArray> module_bindings;
    for (const QByteArray& line : trace.split('\n')) {
        if (line.contains("file=libsqlite3") && line.contains("needed by " + program + " "))
            shared_in_program = true;
        if (line.contains("binding file ") && line.contains(k_core_module_file) &&
            line.contains("symbol `sqlite3_open_v2'")) {
            const qsizetype to = line.indexOf(" to ");
            module_bindings.append(line.mid(to + 4, line.indexOf(" [", to) - to - 4));
        }
    }
    ASSERT_FALSE(module_bindings.isEmpty()) << trace.left(2000).toStdString();
    for (const QByteArray& provider : module_bindings) {
        if (shared_in_program)
            EXPECT_TRUE(provider.contains("libsqlite3")) << provider.toStdString();
        else
            EXPECT_EQ(provider, program);
    }
}

}  // namespace
