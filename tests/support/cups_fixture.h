#pragma once
// A private CUPS print system for tests that print through a real queue.
//
// CupsServer starts `cupsd -f` with its own configuration, spool, cache,
// state, temporary and log folders below a temporary folder, listening only
// on a Unix socket there, and adds one cups-pdf queue that is the server's
// default printer. Clients reach it with CUPS_SERVER set to socket_path():
// the fixture's own client calls (lpadmin, lpstat, cupsdisable ...) and the
// programs a test starts (apply_to()).
//
// cups-pdf reads its settings from the machine's /etc/cups only: the queue's
// device URI names a settings file of its own there, cups-pdf-<tag>.conf,
// with a name no other file has, that points the output, spool, log and
// Ghostscript's temporary files into the temporary folder. The fixture
// writes that file when it starts and removes it when it stops; no file of
// the machine is changed. The daemon is stopped by its process id, and ends
// with the test program should that be killed. A settings file and a
// temporary folder left by a test program that was killed are named with
// its process id; the next start removes them.
//
// Needs root (the backend runs as root, cupsd refuses another user's
// configuration folders) and the cups and printer-driver-cups-pdf packages;
// unavailable() says why a test cannot run, for GTEST_SKIP.
//
// OnCupsServer<Base> is the fixture that gives every test of a suite the
// one server the suite started.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

class EnvGuard;
class Installation;

class CupsServer {
public:
    // Why no private print system can run here; empty when it can.
    static QString unavailable();

    // Starts the daemon and adds the queue; nullptr with the reason in
    // error when it fails.
    static std::unique_ptr<CupsServer> start(QString& error);
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    QString socket_path() const;
    QString queue() const { return m_queue; }
    // Where cups-pdf puts the PDF files of finished jobs.
    QString output_dir() const;
    QString error_log() const;

    // The installation's programs print through this server and see the
    // system's printer list (not the test's "Test PDF" list).
    void apply_to(Installation& inst) const;
    // The same for the test's own process, until env is restored.
    void apply_to(EnvGuard& env) const;

    // Runs a CUPS client program against this server; its exit code, and
    // what it wrote on standard output into out when given.
    int client(const QString& program, const QStringList& args, QString* out = nullptr) const;

    // Waits until the server holds no job that is still to be done
    // (lpstat -o lists none); false after timeout_ms.
    bool wait_for_jobs(int timeout_ms = 30000) const;
    // The lines of `lpstat -W completed -o` for the queue.
    QStringList completed_jobs() const;
    // The PDF files the queue produced, oldest first.
    QStringList output_files() const;

    // Adds another cups-pdf queue, writing into the same output folder,
    // whose PPD is the stock one with the imageable area of one paper
    // ("Legal") set to area ("llx lly urx ury", points from the sheet's
    // bottom-left corner). reset() removes it again.
    bool add_queue_with_area(const QString& name, const QString& paper, const QString& area, QString& error);

    // Back to the state after start: no job, queue enabled, accepting and
    // the default, its options as added, no other queue, the output folder
    // empty. Restarts
    // a daemon that was stopped. False when that fails.
    bool reset(QString& error);

    bool running() const;
    // Ends the daemon now (SIGKILL, as a crash would), by its process id.
    void kill_daemon();

private:
    CupsServer() = default;
    bool launch(QString& error);
    bool add_queue(QString& error);
    void stop_daemon();

    struct Folder;
    std::unique_ptr<Folder> m_dir;
    QString m_queue;
    QString m_tag;
    QString m_backend_conf;
    qint64 m_pid = 0;
    QStringList m_extra_queues;
};

// A fixture whose tests print through one private print system, started
// for the whole suite (a start takes seconds): Base is the fixture below it
// (::testing::Test, ProgramEndToEnd). Each test finds the server as it
// started (reset()), and leaves it so; a test is skipped where no private
// print system can run, and fails where the daemon did not start. After
// this SetUp a fixture goes on only when Base's SetUp ran (not skipped,
// no fatal failure).
template <class Base>
class OnCupsServer : public Base {
protected:
    using Base::Base;

    static void SetUpTestSuite()
    {
        s_skip_reason = CupsServer::unavailable();
        if (!s_skip_reason.isEmpty())
            return;
        QString error;
        server = CupsServer::start(error);
        s_start_error = error;
    }

    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!s_skip_reason.isEmpty())
            GTEST_SKIP() << "no private CUPS print system: " << s_skip_reason.toStdString();
        ASSERT_TRUE(server) << s_start_error.toStdString();
        QString error;
        ASSERT_TRUE(server->reset(error)) << error.toStdString();
        Base::SetUp();
    }

    void TearDown() override
    {
        Base::TearDown();
        if (server) {
            QString error;
            EXPECT_TRUE(server->reset(error)) << error.toStdString();
        }
    }

    // True when the test goes on past this SetUp.
    bool ready() const { return !::testing::Test::IsSkipped() && !::testing::Test::HasFatalFailure(); }

    static inline std::unique_ptr<CupsServer> server;

private:
    static inline QString s_skip_reason;
    static inline QString s_start_error;
};
