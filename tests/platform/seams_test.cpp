#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"
#include "platform/url_opener.h"
#include "support/file_contents.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>


namespace {

TEST(Folders, OverridesPointEveryLocationIntoTheTemporaryRoot)
{
    TempRoot root;
    EXPECT_EQ(folders::app_path(), root.program_dir());
    EXPECT_EQ(folders::common_files_path(), root.common_files());
    EXPECT_EQ(folders::shared_path(), root.shared_dir());
    EXPECT_EQ(folders::registry_path(), root.registry());
    EXPECT_EQ(folders::covers_path(), root.covers_dir() + "/");
}

TEST(Folders, ProgramTableMapsClassicNames)
{
    TempRoot root;
    struct Case {
        const char* name;
        QString expected;
    } cases[] = {
        {"jacketeer", root.program_dir() + "/jacketeer"},
        {"Varevu.exe", root.program_dir() + "/varevu"},
        {"Freshen.exe", root.shared_dir() + "/freshen"},
        {"UPDATER", root.shared_dir() + "/updater"},
        {"notepad.exe", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folders::program_path(c.name), c.expected) << c.name;
}

TEST(Folders, DefaultCommonFilesFollowsXdgDataHome)
{
    TempRoot root;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/xdg-data");
    EXPECT_EQ(folders::default_common_files_path(), "/tmp/xdg-data/Tessaly/Common Files");
    qunsetenv("JACKETEER_COMMON_FILES");
    EXPECT_EQ(folders::common_files_path(), "/tmp/xdg-data/Tessaly/Common Files");
    if (saved.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

TEST(ScriptedMode, PromptsTakeScriptedAnswersByKindAndAreLogged)
{
    TempRoot root;
    const QString script = root.write("script.txt",
                                      "# answers\n"
                                      "input: Brave New Disc\n"
                                      "message: Cancel\n"
                                      "message: no\n"
                                      "open: /tmp/cover.jpg\n"
                                      "save:\n");
    const QString log = root.root() + "/test.log";
    qputenv("JACKETEER_TEST_SCRIPT", script.toLocal8Bit());
    qputenv("JACKETEER_TEST_LOG", log.toLocal8Bit());
    test_mode::reset();

    ScriptedPrompter p;
    EXPECT_EQ(p.message("first\nsecond", PromptButtons::ok_cancel, PromptIcon::none, {}),
              PromptAnswer::cancel);
    EXPECT_EQ(p.message("Continue?", PromptButtons::yes_no, PromptIcon::question, {}), PromptAnswer::no);
    // Script used up: the first button of the set.
    EXPECT_EQ(p.message("Again?", PromptButtons::yes_no, PromptIcon::question, {}), PromptAnswer::yes);
    EXPECT_EQ(p.input("Title?", {}, "x"), std::optional<QString>("Brave New Disc"));
    EXPECT_EQ(p.input("Title?", {}, "x"), std::optional<QString>("x"));

    ScriptedFileDialogs d;
    EXPECT_EQ(d.open_file({"Open", {}, {}, {}, {}}), std::optional<QString>("/tmp/cover.jpg"));
    EXPECT_EQ(d.save_file({"Save", {}, {}, {}, {}}), std::nullopt);
    EXPECT_EQ(d.open_file({"Open", {}, {}, {}, {}}), std::nullopt);

    const QString text = read_text(log);
    EXPECT_TRUE(text.startsWith("prompt: first\\nsecond\nanswer: Cancel\nprompt: Continue?\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("open-dialog: Open\n"));
    EXPECT_TRUE(text.contains("save-dialog: Save\n"));
}

TEST(UrlOpener, OnlyWebAddressesAreOpened)
{
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"http://www.example.com/help", true},
        {"https://example.com", true},
        {"HTTPS://EXAMPLE.COM/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        RecordingUrlOpener o;
        EXPECT_EQ(o.open(c.url), c.opened) << c.url;
        EXPECT_EQ(o.opened.size(), c.opened ? 1 : 0) << c.url;
    }
}

}  // namespace
