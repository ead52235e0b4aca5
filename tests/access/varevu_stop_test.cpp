// Varevu ended in the middle of a download, by the main program (a cancel)
// or by the main program's death: the real program against a web server on
// 127.0.0.1 that never finishes.

#include "access/access_fixture.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "platform/launcher.h"
#include "support/installation.h"
#include "support/local_servers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <csignal>
#include <functional>
#include <memory>

namespace {

class VarevuStop : public VarevuTest {
protected:
    void SetUp() override
    {
        VarevuTest::SetUp();
        m_server = std::make_unique<LocalHttpServer>(m_root.root() + "/server");
        ASSERT_TRUE(m_server->running()) << m_server->error().toStdString();
        // Limits far beyond the test: only the signal can end the transfer.
        write_site({{"main_web_host", m_server->host()},
                    {"second_web_host", dead_host()},
                    {"low_speed_time", "120"},
                    {"transfer_time_limit", "120"}});
    }

    void TearDown() override
    {
        m_server.reset();
        VarevuTest::TearDown();
    }

    QString dvd_folder() const { return m_root.covers_dir() + "/DVD"; }

    QStringList dvd_files() const
    {
        return QDir(dvd_folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    bool wait_until(const std::function<bool()>& done, int timeout_ms) const
    {
        QDeadlineTimer deadline(timeout_ms);
        while (!done() && !deadline.hasExpired())
            QThread::msleep(10);
        return done();
    }

    std::unique_ptr<LocalHttpServer> m_server;
};

TEST_F(VarevuStop, SigtermLeavesNeitherTemporaryNorTargetAndEndsVarevu)
{
    const QString path = "/content/jacketeersoft/dvd/Some_Title_full.jpg";
    m_server->put(path, cover_bytes(1000));
    struct Case {
        const char* fault;  // "slow": nothing arrives; "trickle": a body streams
        bool body_streams;  // wait for the temporary file before the signal
        bool old_file;
    } cases[] = {
        {"slow 30", false, false},
        {"trickle", true, false},
        {"trickle", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.old_file ? ", old file" : ", no file"));
        QFile::remove(dvd_folder() + "/Some_Title_full.jpg");
        if (c.old_file)
            write_bytes(dvd_folder() + "/Some_Title_full.jpg", "old cover");
        const QStringList before = dvd_files();
        m_server->clear_faults();
        m_server->set_fault(c.fault);
        m_server->clear_requests();
        for (const char* v : {"http_success", "results"})
            reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, v);
        set_value("file_type", "dvd");
        set_value("server_file", "Some_Title");

        QProcess varevu;
        varevu.start(built_program("varevu"), {"jacketeer"});
        ASSERT_TRUE(varevu.waitForStarted(10000));
        // The request is with the server; with a streaming body, its first
        // bytes are in the temporary file that varevu holds open.
        ASSERT_TRUE(wait_until([&] { return !m_server->requests().isEmpty(); }, 15000));
        const auto body_in_file = [&] {
            const QStringList open = files_open_in(varevu.processId(), dvd_folder());
            return !open.isEmpty() && QFileInfo(open.first()).size() > 0;
        };
        if (c.body_streams) {
            ASSERT_TRUE(wait_until(body_in_file, 15000));
        }

        ::kill(static_cast<pid_t>(varevu.processId()), SIGTERM);
        // Without the stop the transfer would run on for two minutes.
        ASSERT_TRUE(varevu.waitForFinished(10000));
        EXPECT_EQ(varevu.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(dvd_files(), before);
        if (c.old_file) {
            EXPECT_EQ(read_bytes(dvd_folder() + "/Some_Title_full.jpg"), "old cover");
        }
        // Ended, not failed: no result for the main program's poll, and the
        // other host was never tried.
        EXPECT_EQ(value("http_success"), std::nullopt);
        EXPECT_EQ(value("results"), std::nullopt);
        EXPECT_EQ(m_server->requests().size(), 1);
    }
}

// The main program killed while its Varevu's download is out (SIGKILL, which
// no program can answer by ending its companions): the Varevu ends with it
// and writes nothing after it, neither a file nor an answer. A shell stands
// in for the main program: Varevu is its child, as the launcher starts it.
TEST_F(VarevuStop, TheDeathOfItsStarterEndsVarevuWithNothingWrittenAfter)
{
    const QString path = "/content/jacketeersoft/dvd/Some_Title_full.jpg";
    m_server->put(path, cover_bytes(1000));
    struct Case {
        const char* fault;  // "hold": nothing arrives until the fault goes
        bool body_streams;  // wait for the temporary file before the kill
    } cases[] = {
        {"hold", false},
        {"trickle", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        QFile::remove(dvd_folder() + "/Some_Title_full.jpg");
        const QStringList before = dvd_files();
        m_server->clear_faults();
        m_server->set_fault(c.fault);
        m_server->clear_requests();
        for (const char* v : {"http_success", "results"})
            reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, v);
        set_value("file_type", "dvd");
        set_value("server_file", "Some_Title");

        QProcess starter;
        starter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        starter.start("/bin/sh", {"-c", "\"$0\" jacketeer >/dev/null & echo $!; wait", built_program("varevu")});
        ASSERT_TRUE(starter.waitForStarted(10000));
        while (!starter.canReadLine() && starter.waitForReadyRead(10000)) {
        }
        const qint64 pid = starter.readLine().trimmed().toLongLong();
        ASSERT_GT(pid, 0);
        // A Varevu that outlives the case is ended with it.
        const auto end_left_over = qScopeGuard([pid] {
            if (process_still_running(pid))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        });

        ASSERT_TRUE(wait_until([&] { return !m_server->requests().isEmpty(); }, 15000));
        if (c.body_streams) {
            ASSERT_TRUE(wait_until(
                [&] {
                const QStringList open = files_open_in(pid, dvd_folder());
                return !open.isEmpty() && QFileInfo(open.first()).size() > 0;
                },
                15000));
        }
        starter.kill();
        ASSERT_TRUE(starter.waitForFinished(10000));
        EXPECT_TRUE(wait_until([&] { return !process_still_running(pid); }, 10000));
        // The server lets the request go: a Varevu that lived on would now
        // store the cover and answer.
        m_server->clear_faults();
        ASSERT_TRUE(wait_until([&] { return !process_still_running(pid); }, 30000));
        EXPECT_EQ(dvd_files(), before);
        EXPECT_EQ(value("http_success"), std::nullopt);
        EXPECT_EQ(value("results"), std::nullopt);
    }
}

// The program that started Varevu names itself (the launcher's starter
// variable): when that one is gone before Varevu looks, Varevu does not take
// the process that took it over for its starter, and asks nothing.
TEST_F(VarevuStop, AVarevuWhoseNamedStarterIsGoneAlreadyAsksNothing)
{
    const QString path = "/content/jacketeersoft/dvd/Some_Title_full.jpg";
    m_server->put(path, cover_bytes(1000));
    m_server->clear_requests();
    set_value("file_type", "dvd");
    set_value("server_file", "Some_Title");
    // A starter that has come and gone.
    // Its id is known only while it runs; an id no process holds serves the
    // same.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(k_starter_variable, QString::number(4194303));
    QProcess varevu;
    varevu.setProcessEnvironment(env);
    varevu.start(built_program("varevu"), {"jacketeer"});
    ASSERT_TRUE(varevu.waitForFinished(30000));
    EXPECT_EQ(varevu.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(m_server->requests().isEmpty()) << m_server->requests().join('|').toStdString();
    EXPECT_EQ(value("http_success"), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(dvd_folder() + "/Some_Title_full.jpg"));
}

}  // namespace
