// The GET that runs beside the window, against a real web server on
// 127.0.0.1: what each kind of answer leaves in status(), body() and
// error(), and that the caller's thread goes on while a request runs.

#include "net/async_get.h"
#include "support/local_servers.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <memory>

namespace {

class AsyncGetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        m_server = std::make_unique<LocalHttpServer>(m_root.root() + "/server");
        ASSERT_TRUE(m_server->running()) << m_server->error().toStdString();
        m_server->put(QStringLiteral("/page.txt"), QByteArray("hello"));
        m_server->put(QStringLiteral("/big.bin"), QByteArray(5000, 'x'));
        m_settings.connect_timeout_ms = 3000;
        m_settings.low_speed_limit = 100;
        m_settings.low_speed_time = 1;
        m_settings.time_limit_s = 30;
    }

    void TearDown() override
    {
        m_server.reset();
        reset_program_state();
    }

    QString url(const QString& path) const { return "http://" + m_server->host() + path; }

    // Runs the event loop until get is idle and its finished() came; false
    // after 20 s.
    static bool finish(net::AsyncGet& get, const bool& signalled)
    {
        const QDeadlineTimer deadline(20000);
        while ((get.busy() || !signalled) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !get.busy() && signalled;
    }

    TempRoot m_root;
    std::unique_ptr<LocalHttpServer> m_server;
    net::TransferSettings m_settings;
};

struct AnswerCase {
    const char* name;
    const char* path;   // on the server; "dead" for a closed port, else an address as it is
    const char* fault;  // fault switch for every path, or empty
    long status;
    QByteArray body;
    net::GetError error;
};

TEST_F(AsyncGetTest, EachAnswerEndsWithItsOwnStatusBodyAndError)
{
    const AnswerCase cases[] = {
        {"200", "/page.txt", "", 200, "hello", net::GetError::none},
        {"empty 200", "/page.txt", "empty", 200, "", net::GetError::none},
        {"404 keeps no failure, only the status", "/none.txt", "", 404, "Not Found", net::GetError::none},
        {"500", "/page.txt", "error", 500, "Server Error", net::GetError::none},
        {"closed port", "dead", "", 0, "", net::GetError::no_connection},
        {"slow answer under the low-speed limit", "/page.txt", "slow 4", 0, "", net::GetError::timed_out},
        {"over the size cap", "/big.bin", "", 0, "", net::GetError::too_large},
        {"over the size cap without a length", "/big.bin", "unsized", 0, "", net::GetError::too_large},
        {"ftp refused", "ftp://127.0.0.1/page.txt", "", 0, "", net::GetError::refused_scheme},
        {"file refused", "file:///etc/hostname", "", 0, "", net::GetError::refused_scheme},
        {"no address", "", "", 0, "", net::GetError::refused_scheme},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->clear_faults();
        if (*c.fault)
            m_server->set_fault(QString::fromLatin1(c.fault));
        const QString path = QString::fromLatin1(c.path);
        QString address;
        if (path == QLatin1String("dead"))
            address = "http://" + dead_host() + "/page.txt";
        else if (path.startsWith('/'))
            address = url(path);
        else
            address = path;
        net::AsyncGet get(1000);
        bool signalled = false;
        QObject::connect(&get, &net::AsyncGet::finished, [&] { signalled = true; });
        ASSERT_TRUE(get.start(address, m_settings));
        ASSERT_TRUE(finish(get, signalled));
        EXPECT_EQ(get.status(), c.status);
        EXPECT_EQ(get.body(), c.body);
        EXPECT_EQ(get.error(), c.error);
    }
    // A refused address asks nothing of any server.
    for (const QString& line : m_server->requests())
        EXPECT_FALSE(line.contains(QLatin1String("hostname"))) << line.toStdString();
}

TEST_F(AsyncGetTest, RedirectsAreFollowedOnlyWhenAskedAndOnlyToTheWeb)
{
    const QString local = m_root.write("local/secret.txt", "not for the web");
    m_server->set_fault("redirect " + url("/page.txt"), "/moved.txt");
    m_server->set_fault("redirect file://" + local, "/trap.txt");
    m_server->set_fault("redirect ftp://127.0.0.1/page.txt", "/ftp.txt");
    const struct {
        const char* name;
        const char* path;
        bool follow;
        long status;
        QByteArray body;
        net::GetError error;
        QStringList requests;
    } cases[] = {
        {"not asked: the redirect itself", "/moved.txt", false, 302, {}, net::GetError::none, {"GET /moved.txt"}},
        {"followed to the web", "/moved.txt", true, 200, "hello", net::GetError::none,
         {"GET /moved.txt", "GET /page.txt"}},
        {"to a file: refused", "/trap.txt", true, 0, "", net::GetError::refused_scheme, {"GET /trap.txt"}},
        {"to ftp: refused", "/ftp.txt", true, 0, "", net::GetError::refused_scheme, {"GET /ftp.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server->clear_requests();
        net::AsyncGet get(1000);
        get.set_follow_redirects(c.follow);
        bool signalled = false;
        QObject::connect(&get, &net::AsyncGet::finished, [&] { signalled = true; });
        ASSERT_TRUE(get.start(url(QString::fromLatin1(c.path)), m_settings));
        ASSERT_TRUE(finish(get, signalled));
        EXPECT_EQ(get.status(), c.status);
        if (c.status != 302) {
            EXPECT_EQ(get.body(), c.body);
        }
        EXPECT_EQ(get.error(), c.error);
        EXPECT_EQ(m_server->requests(), c.requests);
    }
}

TEST_F(AsyncGetTest, TheCallerGoesOnWhileTheServerIsSlowAndASecondStartWaitsItsTurn)
{
    m_server->set_fault(QStringLiteral("slow 1.5"));
    m_settings.low_speed_time = 30;
    net::AsyncGet get;
    bool signalled = false;
    QObject::connect(&get, &net::AsyncGet::finished, [&] { signalled = true; });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(get.start(url(QStringLiteral("/page.txt")), m_settings));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(get.busy());
    EXPECT_FALSE(get.start(url(QStringLiteral("/none.txt")), m_settings));
    ASSERT_TRUE(finish(get, signalled));
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_EQ(get.status(), 200);
    EXPECT_EQ(get.body(), QByteArray("hello"));

    // The next request replaces the last one's answer.
    signalled = false;
    m_server->clear_faults();
    ASSERT_TRUE(get.start(url(QStringLiteral("/none.txt")), m_settings));
    ASSERT_TRUE(finish(get, signalled));
    EXPECT_EQ(get.status(), 404);
}

TEST_F(AsyncGetTest, TwoRequestsAtOnceEachKeepTheirOwnAnswer)
{
    m_server->set_fault(QStringLiteral("slow 1"), QStringLiteral("/page.txt"));
    m_settings.low_speed_time = 30;
    net::AsyncGet first;
    net::AsyncGet second;
    bool first_done = false;
    bool second_done = false;
    QObject::connect(&first, &net::AsyncGet::finished, [&] { first_done = true; });
    QObject::connect(&second, &net::AsyncGet::finished, [&] { second_done = true; });
    ASSERT_TRUE(first.start(url(QStringLiteral("/page.txt")), m_settings));
    ASSERT_TRUE(second.start(url(QStringLiteral("/none.txt")), m_settings));
    ASSERT_TRUE(finish(second, second_done));
    ASSERT_TRUE(finish(first, first_done));
    EXPECT_EQ(first.status(), 200);
    EXPECT_EQ(first.body(), QByteArray("hello"));
    EXPECT_EQ(second.status(), 404);
}

TEST_F(AsyncGetTest, EndingTheObjectMidRequestStopsTheTransfer)
{
    m_server->set_fault(QStringLiteral("trickle"));
    QElapsedTimer clock;
    clock.start();
    {
        net::AsyncGet get(qint64(64) << 20);
        ASSERT_TRUE(get.start(url(QStringLiteral("/page.txt")), m_settings));
        const QDeadlineTimer deadline(5000);
        while (m_server->requests().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(m_server->requests().isEmpty());
        EXPECT_TRUE(get.busy());
    }
    EXPECT_LT(clock.elapsed(), 5000);
}

}  // namespace
