// The start's version check as the main window runs it: Varevu's gate, the
// version list fetched from a real web server on 127.0.0.1, what each answer
// shows in the status bar and which installed component is offered.

#include "app/app_state.h"
#include "app/installation_check.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/start_phase.h"
#include "app/settings.h"
#include "library/library_provider.h"
#include "library/ui/library_ui_fixture.h"
#include "library/ui/version_list.h"
#include "library/version_check.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/site_files.h"

#include <memory>

namespace {

QString record(const QString& title, const QString& version)
{
    return "[APP]" + title.toLower() + "[/APP][TITLE]" + title + "[/TITLE][VER]" + version + "[/VER][EXT]x[/EXT]\r\n";
}

class VersionCheckTest : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        // The check notes its request and the gate's waits in the test log.
        env.set("JACKETEER_TEST_LOG", root.root() + "/test.log");
        server = std::make_unique<LocalHttpServer>(root.root() + "/web");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        write_site(root, {{"update_server", "http://" + server->host()}});
        settings.Check_Update = true;
        startup_done = false;
        install("Varevu", "2.3.1", "1");
        install("Alpha", "1.0", "");
        install("Beta", "1.0", "1");
        install("Gamma", "1.0", "1");
    }

    void TearDown() override
    {
        // A test that failed on the start's road leaves no held start behind.
        start_phase::release();
        server.reset();
        LibraryUiFixture::TearDown();
        env.restore();
    }

    // The test log's lines that start with prefix.
    static QStringList logged(const QString& prefix) { return lines_with_prefix(test_mode::log_lines(), prefix); }

    static void install(const QString& title, const QString& version, const QString& installed)
    {
        const QString key = reg_keys::jacketeer + "\\" + title;
        reg_create_key(HKEY_LOCAL_MACHINE, key);
        reg_set_value(HKEY_LOCAL_MACHINE, key, QStringLiteral("version"), version);
        reg_set_value(HKEY_LOCAL_MACHINE, key, QStringLiteral("installed"), installed);
    }

    void serve_list(const QString& text) const { write_bytes(server->root() + k_version_list_path, text.toUtf8()); }

    qsizetype list_requests() const { return server->requests().filter("GET " + k_version_list_path).size(); }

    // Runs the event loop until the check has read its answer.
    QStringList statuses_after_check()
    {
        host->status_texts.clear();
        library_provider().check_for_updates();
        // "Ready" is the check's last status.
        run_until([&] { return host->status_texts.contains(text("21001")); }, 5000);
        return host->status_texts;
    }

    std::unique_ptr<LocalHttpServer> server;
    EnvGuard env;
};

TEST_F(VersionCheckTest, OnlyTheFirstInstalledOlderComponentIsOfferedAndNoShowsReady)
{
    // Alpha is newer but not installed; Beta and Gamma are installed and
    // older: Beta is asked about, and No ends the check before Gamma.
    serve_list(record("Alpha", "2.0") + record("Beta", "1.1") + record("Gamma", "1.2"));
    prompts.queue_answer(PromptAnswer::no);

    const QStringList statuses = statuses_after_check();

    EXPECT_EQ(statuses, (QStringList{"Comparing Tessaly Version Information", text("21001")}));
    EXPECT_EQ(prompts.texts(), QStringList{"There is a new version of \"Beta\" available!\r\n\r\n"
                                           "   Your Version:  1.0\r\nLatest Version:  1.1\r\n\r\n"
                                           "Would you like to run Freshen now?"});
    EXPECT_EQ(list_requests(), 1);
    EXPECT_TRUE(startup_done);
}

TEST_F(VersionCheckTest, AnswersWithoutAListShowTheirOwnTextThenReady)
{
    struct Case {
        const char* name;
        const char* fault;  // on the list's path; "dead" for a closed port
        const char* first_status;
    };
    const Case cases[] = {
        {"a missing list", "missing", "No Beta Version is currently Available"},
        {"a 500", "error", "Update Server Not Available"},
        {"a closed port", "dead", "Update Server Not Available"},
    };
    serve_list(record("Beta", "9.0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clear_faults();
        if (QByteArray(c.fault) == "dead")
            write_site(root, {{"update_server", "http://" + dead_host()}});
        else
            server->set_fault(QString::fromLatin1(c.fault), k_version_list_path);

        const QStringList statuses = statuses_after_check();

        EXPECT_EQ(statuses, (QStringList{QString::fromLatin1(c.first_status), "Comparing Tessaly Version Information",
                                         text("21001")}));
        EXPECT_TRUE(prompts.texts().isEmpty());
        write_site(root, {{"update_server", "http://" + server->host()}});
    }
}

TEST_F(VersionCheckTest, CheckUpdateOffAsksNothingAndShowsReady)
{
    serve_list(record("Beta", "9.0"));
    settings.Check_Update = false;

    host->status_texts.clear();
    library_provider().check_for_updates();

    // The check ran to its end at once: the request would have been
    // started, its address noted, before the call returned.
    EXPECT_EQ(host->status_texts, QStringList{text("21001")});
    EXPECT_EQ(logged("version-check: "), QStringList{"version-check: off"});
    EXPECT_EQ(list_requests(), 0);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(startup_done);
}

TEST_F(VersionCheckTest, AnOldOrMissingVarevuStopsTheCheckWithAMessage)
{
    serve_list(record("Beta", "9.0"));
    for (const char* recorded : {"2.1.9", ""}) {
        SCOPED_TRACE(recorded);
        prompts.clear_texts();
        reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::varevu, QStringLiteral("version"), QString::fromLatin1(recorded));
        host->status_texts.clear();
        library_provider().check_for_updates();

        // The gate stopped the check before the call returned: no request
        // was started (its address would be in the log).
        EXPECT_EQ(prompts.texts(), QStringList{text("21112") + "\r\n" + text("21113")});
        EXPECT_EQ(logged("version-check: "), QStringList{});
        EXPECT_EQ(list_requests(), 0);
        EXPECT_TRUE(host->status_texts.isEmpty());
        EXPECT_FALSE(startup_done);
    }
}

TEST_F(VersionCheckTest, TheGateWaitsForTheCompanionsRecordingThemselves)
{
    // A first start: the companions are started to record themselves, and
    // Varevu's version is not there until its run has ended.
    serve_list(record("Beta", "1.1"));
    prompts.queue_answer(PromptAnswer::no);
    reg_delete_value(HKEY_LOCAL_MACHINE, reg_keys::varevu, QStringLiteral("version"));
    launcher.keep_running = true;
    setup_registry();
    ASSERT_TRUE(registrations_running());

    host->status_texts.clear();
    library_provider().check_for_updates();
    // The gate has looked again and again and still waits.
    ASSERT_TRUE(run_until([] { return logged("version-gate: ").size() >= 3; }, 5000));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(logged("version-check: "), QStringList{});
    EXPECT_EQ(list_requests(), 0);

    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::varevu, QStringLiteral("version"), QStringLiteral("2.3.1"));
    launcher.running.clear();
    ASSERT_TRUE(run_until([&] { return host->status_texts.contains(text("21001")); }, 5000));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().front().startsWith("There is a new version of \"Beta\""))
        << prompts.texts().front().toStdString();
    EXPECT_EQ(list_requests(), 1);
}

TEST_F(VersionCheckTest, YesStartsTheUpdaterAndShowsNothingMore)
{
    serve_list(record("Beta", "1.1"));
    QStringList statuses;
    int freshened = 0;
    VersionCheckSteps steps;
    steps.set_status = [&](const QString& t) { statuses << t; };
    steps.ask = [](const QString&) { return true; };
    steps.freshen = [&] { ++freshened; };
    QStringList shown;
    VersionCheck check(steps, [&](const QString& m) { shown << m; });

    check.check_for_updates();
    EXPECT_TRUE(check.waiting());
    // The answer is judged in one call, which ends right after starting the
    // updater: nothing more can be shown once it has returned.
    ASSERT_TRUE(run_until([&] { return freshened > 0; }, 5000));

    EXPECT_EQ(freshened, 1);
    EXPECT_EQ(statuses, QStringList{"Comparing Tessaly Version Information"});
    EXPECT_FALSE(check.waiting());
    EXPECT_TRUE(shown.isEmpty());
}

// On the start-up's road the check goes as far as the request and sends it
// only once the start lets go: then once, and its answer is judged as ever.
TEST_F(VersionCheckTest, DuringTheStartTheRequestWaitsForItsEnd)
{
    serve_list(record("Beta", "1.1"));
    QStringList statuses;
    int asked = 0;
    VersionCheckSteps steps;
    steps.set_status = [&](const QString& t) { statuses << t; };
    steps.ask = [&](const QString&) {
        ++asked;
        return false;
    };
    steps.freshen = [] {};
    VersionCheck check(steps, [](const QString&) {});

    start_phase::hold();
    check.check_for_updates();
    // The check reached its request (the address is noted right before it)
    // and holds it.
    EXPECT_EQ(logged("version-check: ").size(), 1);
    EXPECT_TRUE(check.request_waiting());
    EXPECT_FALSE(check.waiting());
    EXPECT_TRUE(startup_done);
    // A second call meanwhile asks nothing more.
    check.check_for_updates();
    EXPECT_EQ(logged("version-check: ").size(), 1);

    start_phase::release();
    EXPECT_FALSE(check.request_waiting());
    EXPECT_TRUE(check.waiting());
    ASSERT_TRUE(run_until([&] { return statuses.contains(text("21001")); }, 5000));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list_requests(), 1);
}

// A check whose window has gone by the start's end sends nothing.
TEST_F(VersionCheckTest, ACheckGoneBeforeTheStartsEndSendsNothing)
{
    serve_list(record("Beta", "1.1"));
    VersionCheckSteps steps;
    steps.set_status = [](const QString&) {};
    steps.ask = [](const QString&) { return false; };
    steps.freshen = [] {};
    start_phase::hold();
    {
        VersionCheck check(steps, [](const QString&) {});
        check.check_for_updates();
        ASSERT_TRUE(check.request_waiting());
    }
    start_phase::release();
    // The request would have been started within release(); a later check
    // of its own is answered by the server first.
    VersionCheck later(steps, [](const QString&) {});
    later.check_for_updates();
    ASSERT_TRUE(later.waiting());
    ASSERT_TRUE(run_until([&] { return !later.waiting(); }, 5000));
    EXPECT_EQ(list_requests(), 1);
}

TEST(VersionListAddress, IsTheListPathOnTheUpdateServer)
{
    const struct {
        const char* server;
        const char* address;  // "" for none
    } cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/content/freshen2/UpdateList/versions.txt"},
        {"updates.example.com", "http://updates.example.com/content/freshen2/UpdateList/versions.txt"},
        {"https://example.com/base/", "https://example.com/base/content/freshen2/UpdateList/versions.txt"},
        {"http://example.com/?q=1#top", "http://example.com/content/freshen2/UpdateList/versions.txt"},
        {"", ""},
        {"ftp://example.com", ""},
        {"file:///etc", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = version_list_url(QString::fromLatin1(c.server));
        EXPECT_EQ(url.isValid() ? QString::fromLatin1(url.toEncoded()) : QString(), QString::fromLatin1(c.address))
            << c.server;
    }
}

}  // namespace
