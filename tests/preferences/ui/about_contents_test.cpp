// The About and contents windows: captions, the version label and the
// contact block byte for byte, the web site through the URL opener, and
// System Information only through the program site.ini names.

#include "app/mod_reg.h"
#include "platform/launcher.h"
#include "platform/url_opener.h"
#include "preferences/ui/frm_about.h"
#include "preferences/ui/frm_contents.h"
#include "preferences_ui_fixture.h"
#include "support/recording_launcher.h"
#include "support/site_files.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Clicks are judged by what the two recorders hold afterwards. Google Test builds a new fixture
// object for each test, so both recorders start fresh and need no reset between tests.
class AboutContentsTest : public PreferencesUiTest {
protected:
    void SetUp() override
    {
        PreferencesUiTest::SetUp();
        // The texts compared below are English, so the language is fixed here, before a test body
        // builds its window.
        use_language({"English"}, "English");
        set_launcher(&launches);
        set_url_opener(&urls);
    }

    // A small executable file below the root.
    QString stub(const QString& name)
    {
        const QString path = root.write(name, "#!/bin/sh\nexit 0\n");
        // The owner's execute bit sets this file apart from one written by root.write alone; the
        // System Information cases rely on that difference.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    RecordingLauncher launches;
    RecordingUrlOpener urls;
};

TEST_F(AboutContentsTest, CaptionVersionAndContactBlockExactly)
{
    write_site(root, {{"web_site", "https://www.example.org/jacketeer"},
                      {"support_email", "help@example.org"},
                      {"postal_address", "1 Main Street, Springfield"}});
    frm_About about;
    EXPECT_EQ(about.windowTitle(), "About Jacketeer");
    EXPECT_EQ(about.lblTitle->text(), "Jacketeer");
    EXPECT_EQ(about.lblVersion->text(), "Version 4.0.0");
    // The heading is indented by 39 blanks and the labels are right-aligned: 3 blanks and
    // "Internet:", 6 blanks and "Email:", and "Postal Mail:" without blanks all end at column 12.
    // CR LF stands between the lines, with none after the last.
    EXPECT_EQ(about.lbl_contact->text(), QString(39, ' ') + "Contact us:\r\n"
                                                            "   Internet:  https://www.example.org/jacketeer\r\n"
                                                            "      Email:  help@example.org\r\n"
                                                            "Postal Mail:  1 Main Street, Springfield");
    EXPECT_EQ(about.size(), QSize(463, 205));
}

TEST_F(AboutContentsTest, WebsiteGoesToTheOpener)
{
    write_site(root, {{"web_site", "https://www.example.org/jacketeer"}});
    frm_About about;
    about.cmd_website->click();
    // The whole list is compared, so a second opening from the one click would fail as well.
    EXPECT_EQ(urls.opened, QStringList({"https://www.example.org/jacketeer"}));
    EXPECT_TRUE(launches.starts.isEmpty());
}

TEST_F(AboutContentsTest, SystemInformationStartsOnlyTheConfiguredProgram)
{
    const QString tool = stub("bin/sysinfo");
    const QString not_executable = root.write("bin/plain", "text");
    // A registry-named tool, as the classic windows looked for: never run.
    const QString registry_named = stub("bin/msinfo32");
    // The value leads to a stub that could run. Code that still followed the registry would
    // therefore have something to start and would be noticed.
    reg_create_key(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    reg_set_value(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", registry_named);

    // The tool appears twice with only the launcher's outcome changed, so a runnable file alone
    // does not count as a start. The relative "bin/sysinfo" is refused although a stub was written
    // under that very name.
    const struct {
        QString configured;
        bool launcher_fails;
        bool started;
    } cases[] = {{"", false, false},
                 {tool, false, true},
                 {tool, true, false},
                 {"bin/sysinfo", false, false},
                 {not_executable, false, false},
                 {root.root() + "/bin/none", false, false}};
    for (const auto& c : cases) {
        // The site file is written before the window is built, and starts and prompts are emptied,
        // so each case sees only its own click.
        write_site(root, {{"system_info_program", c.configured}});
        launches.starts.clear();
        launches.fail = c.launcher_fails;
        prompts.clear_texts();
        frm_About about;
        about.cmdSysInfo->click();
        if (c.started) {
            // This has to be an ASSERT, because the next lines index the first start.
            ASSERT_EQ(launches.starts.size(), 1) << c.configured.toStdString();
            EXPECT_EQ(launches.starts[0].program, c.configured);
            EXPECT_TRUE(launches.starts[0].args.isEmpty());
            EXPECT_TRUE(prompts.texts().isEmpty());
        } else {
            // The list need not be empty here, since a failing launcher may still have noted the
            // attempt. What matters is that the registry's program is not in it.
            for (const RecordingLauncher::Start& s : launches.starts)
                EXPECT_NE(s.program, registry_named);
            EXPECT_EQ(prompts.texts(), QStringList({"System Information is unavailable at this time"}))
                << c.configured.toStdString();
        }
    }
}

TEST_F(AboutContentsTest, ContentsIsAnEmptyReadOnlyBoxUnderItsCaption)
{
    frm_contents contents;
    EXPECT_EQ(contents.windowTitle(), "Contents");
    EXPECT_TRUE(contents.txt_readme->toPlainText().isEmpty());
    EXPECT_TRUE(contents.txt_readme->isReadOnly());
    // A margin of 8 on each side takes 16 off both dimensions.
    EXPECT_EQ(contents.txt_readme->geometry(), QRect(8, 8, contents.width() - 16, contents.height() - 16));
}

}  // namespace
