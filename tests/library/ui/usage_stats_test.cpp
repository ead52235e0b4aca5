// The usage report as the program sends it: counted events, the report
// address on a real web server on 127.0.0.1, and what each answer leaves in
// the pending counters.

#include "app/app_state.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_services.h"
#include "library/library_services.h"
#include "library/ui/library_ui_fixture.h"
#include "library/usage_stats.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/local_servers.h"
#include "support/site_files.h"

#include <QRegularExpression>

#include <limits>
#include <memory>

namespace {

// Each test counts events through count(), and the hook on on_send_stats tallies every call before
// passing it to the real service, so the report travels as an HTTP request to the local server. A
// test then sees the request in reports(), the program's judgement of the answer as a
// "stats-report: " line in the test log, and its effect in pending_stats. Answers are taken in
// only while the event loop runs, through run_until or let_answer_come.
class UsageStatsTest : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        // The report notes its verdict on each answer in the test log.
        env.set("JACKETEER_TEST_LOG", root.root() + "/test.log");
        // Every report starts here, synchronously, from the counted event.
        (*services)->on_send_stats = [this] {
            ++sends;
            (*services)->inner->send_stats();
        };
        server = std::make_unique<LocalHttpServer>(root.root() + "/web");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        use_site(server->host());
    }

    void TearDown() override
    {
        // The server goes first because its folder lies below the fixture's root, and the
        // environment is restored last, so the log path still holds during the base class's
        // teardown.
        server.reset();
        LibraryUiFixture::TearDown();
        env.restore();
    }

    void use_site(const QString& host)
    {
        // The space and the ampersand in the user name must arrive as %20 and %26; a bare
        // ampersand would end the db_user value early.
        write_site(root, {{"web_site", "http://" + host + "/"}, {"db_user", "a b&c"}});
    }

    QStringList reports() const
    {
        QStringList out;
        // Requests for other paths are skipped, and mid(4) drops "GET ", so an entry starts at
        // "/modules.php?".
        for (const QString& line : server->requests())
            if (line.startsWith(QLatin1String("GET /modules.php")))
                out << line.mid(4);
        return out;
    }

    // Runs the event loop until the report under way has had its answer
    // (or its failure) judged.
    void let_answer_come()
    {
        // The count is taken before the event loop runs, so call this right after the event that
        // starts the report. A verdict already logged by then is not seen as new, and the wait
        // would run out its 30 seconds and fail.
        const qsizetype before = verdicts();
        ASSERT_TRUE(run_until([&] { return verdicts() > before; }, 30000))
            << test_mode::log_lines().join('\n').toStdString();
    }

    static qsizetype verdicts()
    {
        return test_mode::log_lines().filter(QRegularExpression(QStringLiteral("^stats-report: "))).size();
    }

    static void count(const char* key, int times)
    {
        for (int i = 0; i < times; ++i)
            count_stat_event(QString::fromLatin1(key));
    }

    std::unique_ptr<LocalHttpServer> server;
    EnvGuard env;
    int sends = 0;
};

// The ten events of the first test: 3 uploads, 1 failed upload and 6 prints, with the user name "a
// b&c" encoded.
const QString k_first_report = QStringLiteral(
    "/modules.php?name=Jacketeer_Stats&op=update&db_user=a%20b%26c&d_s=0&d_f=0&cl_s=0&cl_f=0&u_s=3&u_f=1&pntd=6");

TEST_F(UsageStatsTest, TheTenthEventSendsOneReportAndItsReceiptTakesOffWhatWasReported)
{
    count("sent_to_printer", 6);
    count("upload_success", 3);
    // Nine events: the counting returned without starting a report.
    EXPECT_EQ(sends, 0);
    EXPECT_TRUE(reports().isEmpty());

    count("upload_failure", 1);
    EXPECT_EQ(sends, 1);
    // This waits for the request only, not for the receipt, so the next event can still be counted
    // while the report is under way.
    ASSERT_TRUE(run_until([&] { return !reports().isEmpty(); }, 5000));
    EXPECT_EQ(reports(), QStringList{k_first_report});

    // Counted while the report is under way: not in it, and still pending
    // after the receipt.
    count("sent_to_printer", 1);
    // Uploads falling from 3 to 0 marks the receipt. The print counter could not show it by
    // reaching zero, as it goes from 7 to 1: the receipt subtracts the 6 that were reported and
    // does not clear the counter.
    ASSERT_TRUE(run_until([] { return pending_stats.Uploads == 0; }, 5000));
    StatsCounters pending;
    pending.Sent_To_Printer = 1;
    EXPECT_EQ(pending_stats, pending);
    EXPECT_EQ(total_stats.Sent_To_Printer, 7);
    EXPECT_EQ(total_stats.Uploads, 3);
    EXPECT_EQ(total_stats.Uploads_Failed, 1);
    EXPECT_EQ(reports().size(), 1);
}

TEST_F(UsageStatsTest, AnythingButAnEmptySuccessKeepsThePendingCountersAndTheNextEventSendsAgain)
{
    struct Case {
        const char* name;
        const char* fault;  // on /modules.php; "dead" for a closed port
    };
    const Case cases[] = {
        {"a page with a body", "html"},
        {"a 500", "error"},
        {"a 404", "missing"},
        {"a closed port", "dead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clear_faults();
        server->clear_requests();
        use_site(server->host());
        pending_stats = {};
        // Nine are already pending, so the single event below is the tenth and starts a report.
        pending_stats.Sent_To_Printer = 9;
        if (QByteArray(c.fault) == "dead")
            use_site(dead_host());
        else
            server->set_fault(QString::fromLatin1(c.fault), QStringLiteral("/modules.php"));

        count("sent_to_printer", 1);
        let_answer_come();
        EXPECT_EQ(pending_stats.Sent_To_Printer, 10);

        // The next event reports again, all eleven.
        server->clear_faults();
        // The closed-port case pointed the site elsewhere, so the address is set back before the
        // retry. Clearing the requests keeps the failed attempt out of the count of one below.
        use_site(server->host());
        server->clear_requests();
        count("sent_to_printer", 1);
        ASSERT_TRUE(run_until([] { return pending_stats.Sent_To_Printer == 0; }, 5000));
        ASSERT_EQ(reports().size(), 1);
        EXPECT_TRUE(reports().first().endsWith(QLatin1String("&pntd=11"))) << reports().first().toStdString();
    }
}

TEST_F(UsageStatsTest, NothingIsSentDuringAMultiJobAndItsEndSendsOnce)
{
    struct Case {
        const char* name;
        bool* flag;
    };
    const Case cases[] = {
        {"multi-print", &settings.MultiPrint},
        {"multi-download", &multi_download},
        {"multi-upload", &multi_upload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clear_requests();
        pending_stats = {};
        *c.flag = true;
        sends = 0;
        // Fourteen events pass the ten that would otherwise start a report, so only the flag holds
        // it back.
        count("sent_to_printer", 14);
        // The counting returned without starting a report.
        EXPECT_EQ(sends, 0);
        EXPECT_TRUE(reports().isEmpty());

        // As the end of a multi job does.
        *c.flag = false;
        library_services().send_stats();
        ASSERT_TRUE(run_until([] { return pending_stats.Sent_To_Printer == 0; }, 5000));
        EXPECT_EQ(reports().size(), 1);
    }
}

TEST_F(UsageStatsTest, AnUnknownKeyCountsNothingButStillSends)
{
    // Ten are pending already, so a call that adds nothing still finds enough to report. The keys
    // differ from the real one by a missing letter and by upper case, and u_s stays at 10.
    pending_stats.Uploads = 10;
    const StatsCounters totals_before = total_stats;
    count("upload_succes", 1);
    count("Upload_Success", 1);
    EXPECT_EQ(total_stats, totals_before);
    ASSERT_TRUE(run_until([&] { return !reports().isEmpty(); }, 5000));
    EXPECT_TRUE(reports().first().contains(QLatin1String("&u_s=10&")));
}

TEST_F(UsageStatsTest, ACounterAtItsTopStaysThereAndTheReceiptLowersOnlyPending)
{
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // One more would overflow the 32-bit counter; it stays at 2147483647, and that is the number
    // reported. The receipt then takes pending to zero and leaves the total alone.
    pending_stats.Sent_To_Printer = top;
    total_stats.Sent_To_Printer = top;
    count("sent_to_printer", 1);
    EXPECT_EQ(total_stats.Sent_To_Printer, top);
    ASSERT_TRUE(run_until([] { return pending_stats.Sent_To_Printer == 0; }, 5000));
    EXPECT_TRUE(reports().first().endsWith(QLatin1String("&pntd=2147483647")));
    EXPECT_EQ(total_stats.Sent_To_Printer, top);
}

TEST_F(UsageStatsTest, TheCountersSurviveASaveAndLoadOfTheSettings)
{
    // A successful answer would take the reported events off pending; the error keeps all eleven,
    // so there is something to save.
    server->set_fault(QStringLiteral("error"), QStringLiteral("/modules.php"));
    count("sent_to_printer", 6);
    count("upload_success", 3);
    count("upload_failure", 2);
    // The answer is judged before the copies are taken, so that it cannot change the counters
    // between copy and comparison.
    let_answer_come();
    const StatsCounters pending = pending_stats;
    const StatsCounters totals = total_stats;
    ASSERT_EQ(pending.Uploads_Failed, 2);
    save_settings();
    // Both sets are zeroed so that equal values afterwards can only have come from the settings
    // file.
    pending_stats = {};
    total_stats = {};
    load_settings();
    EXPECT_EQ(pending_stats, pending);
    EXPECT_EQ(total_stats, totals);
}

// The address alone: where it goes and how the user field is encoded.
TEST(UsageStatsAddress, IsBuiltOnTheWebSiteWithEveryValueEncoded)
{
    // Each counter has its own value, 1 to 7, so two swapped fields would show in the address.
    StatsCounters pending;
    pending.Downloads = 1;
    pending.Downloads_Failed = 2;
    pending.ListUpdate = 3;
    pending.ListUpdate_Failed = 4;
    pending.Uploads = 5;
    pending.Uploads_Failed = 6;
    pending.Sent_To_Printer = 7;
    const QString counts = QStringLiteral("&d_s=1&d_f=2&cl_s=3&cl_f=4&u_s=5&u_f=6&pntd=7");
    struct Case {
        const char* site;
        const char* user;
        const char* expected;  // empty: no address
    };
    const Case cases[] = {
        {"http://example.com/", "jk", "http://example.com/modules.php?name=Jacketeer_Stats&op=update&db_user=jk"},
        {"example.com", "jk", "http://example.com/modules.php?name=Jacketeer_Stats&op=update&db_user=jk"},
        {"https://example.com/site//", "x=y+z",
         "https://example.com/site/modules.php?name=Jacketeer_Stats&op=update&db_user=x%3Dy%2Bz"},
        {"http://127.0.0.1:8765", "", "http://127.0.0.1:8765/modules.php?name=Jacketeer_Stats&op=update&db_user="},
        {"http://h/", "\xc3\xa9#?", "http://h/modules.php?name=Jacketeer_Stats&op=update&db_user=%C3%A9%23%3F"},
        {"", "jk", ""},
        {"ftp://example.com/", "jk", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        const QUrl url = stats_report_url(QString::fromUtf8(c.site), QString::fromUtf8(c.user), pending);
        if (!*c.expected) {
            EXPECT_FALSE(url.isValid());
            continue;
        }
        // The encoded form is compared because a QUrl's display text may show some escapes
        // decoded.
        EXPECT_EQ(QString::fromLatin1(url.toEncoded()), QString::fromLatin1(c.expected) + counts);
    }
}

}  // namespace
