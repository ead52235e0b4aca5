// Varevu's registration run, driven through the real program against a
// temporary registry store.

#include "access/access_fixture.h"
#include "access/varevu.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/program_e2e.h"
#include "support/program_run.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include <optional>

namespace {

const QString& k_own_key = reg_keys::varevu;
const QString& k_main_key = reg_keys::jacketeer;

TEST(Varevu, RecordsItsInstallationAndStopsAnOldMainProgram)
{
    const QString varevu = built_program("varevu");
    ASSERT_FALSE(varevu.isEmpty());
    struct Case {
        std::optional<QString> main_version;
        QStringList args;
        bool upgrade_needed;
    } cases[] = {
        {std::nullopt, {}, true},  // no version at all
        {"3.6.3", {}, true},
        {"0.9.9", {"jacketeer"}, true},
        {"3.6.4", {}, false},
        {"3.7.0", {}, false},
        {"3.10.0", {}, false},
        {"4.0.0", {"jacketeer"}, false},
        {"4.0.0", {"something", "else"}, false},
        {"", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main_version.value_or("(none)").toStdString() + " " + c.args.join(' ').toStdString());
        TempRoot root;
        const QString log = root.root() + "/test.log";
        qputenv("JACKETEER_TEST_SCRIPT", root.write("script.txt", "").toLocal8Bit());
        qputenv("JACKETEER_TEST_LOG", log.toLocal8Bit());
        if (c.main_version) {
            reg_create_key(HKEY_LOCAL_MACHINE, k_main_key);
            reg_set_value(HKEY_LOCAL_MACHINE, k_main_key, "version", *c.main_version);
        }

        const ProgramRun r = run_program(varevu, c.args);
        EXPECT_EQ(r.exit_code, 0) << r.stderr_text.toStdString();
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_own_key, "installed"), "1");
        EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, k_own_key, "version"), "2.3.1");
        EXPECT_EQ(read_text(log).contains("prompt: Upgrade Needed\n"), c.upgrade_needed)
            << read_text(log).toStdString();
    }
}

TEST(Varevu, MessageGoesToStandardErrorOutsideTheTestMode)
{
    TempRoot root;
    const ProgramRun r = run_program(built_program("varevu"), {});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.stderr_text.contains("Upgrade Needed")) << r.stderr_text.toStdString();
}

TEST(Varevu, JregShowsTheRecord)
{
    TempRoot root;
    const QString jreg = built_program("jreg");
    ASSERT_FALSE(jreg.isEmpty());
    ASSERT_EQ(run_program(built_program("varevu"), {}).exit_code, 0);
    QProcess p;
    p.start(jreg, {"get", "HKLM", k_own_key, "version"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), "2.3.1");
}

// An old main program that is waiting for a transfer gets its answer, False,
// and nothing of the request is carried out.
TEST_F(VarevuTest, AnOldMainProgramGetsFalseForItsRequest)
{
    struct Case {
        const char* name;
        QMap<QString, QString> request;
        QStringList args;
        const char* answered;  // nullptr: no result value written
    } cases[] = {
        {"cover download", {{"server_file", "Alpha"}, {"file_type", "dvd"}}, {"jacketeer"}, "http_success"},
        {"download before upload", {{"server_file", "Alpha"}, {"upload_file", "a.jpg"}}, {"jacketeer"}, "http_success"},
        {"cover upload", {{"upload_path", "/tmp/"}, {"upload_file", "a.jpg"}}, {"jacketeer"}, "upload_success"},
        {"wanted list fetch", {{"covers_needed", "Retrieve"}}, {"jacketeer"}, "get_success"},
        {"wanted list send", {{"covers_needed", "Upload"}}, {"jacketeer"}, "upload_success"},
        {"no request", {}, {"jacketeer"}, nullptr},
        // Started for its registration only: the values are no request to it.
        {"registration run", {{"server_file", "Alpha"}, {"file_type", "dvd"}}, {}, nullptr},
    };
    const QStringList results = {"http_success", "upload_success", "get_success"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reg_delete_key_tree(HKEY_CURRENT_USER, reg_keys::varevu);
        reg_create_key(HKEY_CURRENT_USER, reg_keys::varevu);
        reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version", "3.6.3");
        for (auto it = c.request.begin(); it != c.request.end(); ++it)
            set_value(it.key(), it.value());

        const ProgramRun r = run_varevu(c.args);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(r.stderr_text.contains("Upgrade Needed")) << r.stderr_text.toStdString();
        for (const QString& result : results)
            EXPECT_EQ(value(result),
                      result == QLatin1String(c.answered) ? std::optional<QString>("False") : std::nullopt)
                << result.toStdString();
        // Nor an answer under no name, when there was no request to name it.
        EXPECT_EQ(value(""), std::nullopt);
        // Nothing of the run itself: no host chosen, the upload values kept.
        EXPECT_EQ(value("server"), std::nullopt);
        for (auto it = c.request.begin(); it != c.request.end(); ++it)
            EXPECT_EQ(value(it.key()), it.value());
    }
}

TEST(VarevuWindow, PlatformsFollowTheDisplayThatIsThere)
{
    struct Case {
        const char* name;
        QMap<QString, QString> env;
        const char* platforms;
    } cases[] = {
        {"no display", {}, ""},
        {"X display", {{"DISPLAY", ":0"}}, "xcb;offscreen"},
        {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland;offscreen"},
        {"both", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "xcb;wayland;offscreen"},
        {"platform chosen", {{"QT_QPA_PLATFORM", "xcb"}}, "xcb;offscreen"},
        {"platform chosen over the display", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, "wayland;offscreen"},
        // Nobody would see the box, which would wait for ever.
        {"offscreen chosen", {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":0"}}, ""},
        {"offscreen with options", {{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}}, ""},
        {"minimal chosen", {{"QT_QPA_PLATFORM", "minimal"}}, ""},
        {"empty display", {{"DISPLAY", ""}}, ""},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env;
        for (auto it = c.env.begin(); it != c.env.end(); ++it)
            env.insert(it.key(), it.value());
        EXPECT_EQ(varevu::window_platforms(env), QByteArray(c.platforms)) << c.name;
    }
}

// The request of an old main program, for the runs below.
void old_main_program_requests_a_download()
{
    reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::jacketeer);
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version", "3.0.0");
    reg_create_key(HKEY_CURRENT_USER, reg_keys::varevu);
    reg_set_value(HKEY_CURRENT_USER, reg_keys::varevu, "server_file", "Alpha");
    reg_set_value(HKEY_CURRENT_USER, reg_keys::varevu, "file_type", "dvd");
}

// Varevu on a virtual X display, which it finds through DISPLAY alone.
class VarevuOnXvfb : public ProgramEndToEnd {
protected:
    VarevuOnXvfb() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        inst->unset_environment("JACKETEER_TEST_SCRIPT");  // the log only: no scripted answers
        inst->unset_environment("QT_QPA_PLATFORM");
        inst->unset_environment("WAYLAND_DISPLAY");
    }
};

TEST_F(VarevuOnXvfb, UpgradeNeededIsAWindowOnADisplay)
{
    const QString log = inst->log_path();
    old_main_program_requests_a_download();

    QProcess& varevu = start({}, {"jacketeer"}, "varevu", QProcess::SeparateChannels);
    ASSERT_TRUE(varevu.waitForStarted());
    inst->wait_for_log("prompt: Upgrade Needed", 20000);
    EXPECT_TRUE(read_text(log).contains("prompt: Upgrade Needed\n")) << read_text(log).toStdString();
    // The box stands on the display, titled with the program's name, and
    // waits for its OK; the main program has its answer already.
    EXPECT_FALSE(window_named("Varevu", 30000).isEmpty());
    EXPECT_EQ(varevu.state(), QProcess::Running);
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::varevu, "http_success"), "False");
    varevu.kill();
    varevu.waitForFinished(5000);
    EXPECT_FALSE(QString::fromLocal8Bit(varevu.readAllStandardError()).contains("Upgrade Needed"));
}

// A display number without a server.
QString display_that_does_not_answer()
{
    int number = 900;
    while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number)))
        ++number;
    return QString(":%1").arg(number);
}

TEST(VarevuWindow, ADisplayThatDoesNotAnswerLeavesTheMessageOnStandardError)
{
    TempRoot root;
    EnvGuard env;
    const QString log = root.root() + "/test.log";
    env.set("JACKETEER_TEST_LOG", log);
    env.unset("QT_QPA_PLATFORM");
    env.unset("WAYLAND_DISPLAY");
    env.set("DISPLAY", display_that_does_not_answer());
    old_main_program_requests_a_download();

    const ProgramRun r = run_program(built_program("varevu"), {"jacketeer"});
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text.toStdString();
    EXPECT_TRUE(r.stderr_text.contains("Upgrade Needed")) << r.stderr_text.toStdString();
    EXPECT_TRUE(read_text(log).contains("prompt: Upgrade Needed\n")) << read_text(log).toStdString();
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::varevu, "http_success"), "False");
}

// A run that shows no message makes no window application: with a display
// named, one that does not answer at that, a download neither tries it (Qt
// would report the display on the standard error stream) nor says anything.
TEST_F(VarevuTest, ADownloadTalksToNoDisplay)
{
    LocalHttpServer server(m_root.root() + "/server");
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QByteArray image = cover_bytes(5000);
    server.put("/content/jacketeersoft/dvd/Some_Title_full.jpg", image);
    write_site({{"main_web_host", server.host()}, {"second_web_host", dead_host()}});
    set_value("file_type", "dvd");
    set_value("server_file", "Some_Title");
    EnvGuard env;
    env.unset("QT_QPA_PLATFORM");
    env.unset("WAYLAND_DISPLAY");
    env.set("DISPLAY", display_that_does_not_answer());

    const ProgramRun r = run_varevu();
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(value("http_success"), std::optional<QString>("True"));
    EXPECT_EQ(read_bytes(m_root.covers_dir() + "/DVD/Some_Title_full.jpg"), image);
    EXPECT_TRUE(r.stderr_text.isEmpty()) << r.stderr_text.toStdString();
}

}  // namespace
