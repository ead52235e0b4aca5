// The GET that runs beside the window, against a real web server on
// 127.0.0.1: what each kind of answer leaves in status(), body() and
// error(), and that the caller's thread goes on while a request runs.

#include "net/async_get.h"
#include "support/event_wait.h"
#include "support/local_servers.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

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
        return run_events_until([&] { return !get.busy() && signalled; }, 20000);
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
        {"followed to the web",
         "/moved.txt",
         true,
         200,
         "hello",
         net::GetError::none,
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
    // The caller's own events run while the answer is held back: a timer
    // due at once fires before the request has ended.
    bool busy_when_timer_fired = false;
    QTimer::singleShot(0, [&] { busy_when_timer_fired = get.busy(); });
    ASSERT_TRUE(get.start(url(QStringLiteral("/page.txt")), m_settings));
    EXPECT_TRUE(get.busy());
    EXPECT_FALSE(get.start(url(QStringLiteral("/none.txt")), m_settings));
    ASSERT_TRUE(finish(get, signalled));
    EXPECT_TRUE(busy_when_timer_fired);
    // The held answer itself, not a failure of the wait.
    EXPECT_EQ(get.error(), net::GetError::none);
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
    // The trickle never ends and stays above the low-speed limit; the
    // request's time limit is far beyond the wait below, so only the end of
    // the object can stop the transfer within it.
    m_server->set_fault(QStringLiteral("trickle"));
    m_settings.time_limit_s = 90;
    auto get = std::make_unique<net::AsyncGet>(qint64(64) << 20);
    ASSERT_TRUE(get->start(url(QStringLiteral("/page.txt")), m_settings));
    ASSERT_TRUE(run_events_until([&] { return !m_server->requests().isEmpty(); }, 20000));
    EXPECT_TRUE(get->busy());
    // The object ends on a thread of its own while this one waits for that
    // end (and runs no events of the object meanwhile).
    std::promise<void> ended;
    std::thread ending([&] {
        get.reset();
        ended.set_value();
    });
    const bool stopped = ended.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    ending.join();
    EXPECT_TRUE(stopped) << "the transfer ran on after its object ended";
}

}  // namespace
