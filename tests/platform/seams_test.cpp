/*
 * Checks the replaceable edges between the program and its surroundings: folder lookup, prompts,
 * file dialogs and the opening of web addresses. Folder tests let a TempRoot redirect the
 * locations and compare the answers with its own paths. Scripted tests write a script, name it and
 * a log in the environment, call test_mode::reset(), and only then ask questions; afterwards they
 * read the log back. Environment variables and test mode belong to the whole process, so that
 * order matters and settings can outlast a test.
 */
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
    // Unlike the root's own value, the covers path ends in a slash; code that appends a file name
    // directly depends on it.
    EXPECT_EQ(folders::covers_path(), root.covers_dir() + "/");
}

// Lookup ignores case and a trailing ".exe": "UPDATER" and "Freshen.exe" both resolve, to
// lower-case files in the shared folder. An unknown program gives an empty string, not a guess.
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
    // An unset and an empty variable both read as empty here; the XDG rules treat them alike, so
    // unsetting restores either.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/xdg-data");
    EXPECT_EQ(folders::default_common_files_path(), "/tmp/xdg-data/Tessaly/Common Files");
    // The default is checked directly first; with this override gone, common_files_path() has to
    // fall back to the same folder.
    qunsetenv("JACKETEER_COMMON_FILES");
    EXPECT_EQ(folders::common_files_path(), "/tmp/xdg-data/Tessaly/Common Files");
    // The checks above are EXPECTs, so a failure still reaches this restore. An ASSERT would
    // return early and leave the changed variable to later tests.
    if (saved.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

TEST(ScriptedMode, PromptsTakeScriptedAnswersByKindAndAreLogged)
{
    TempRoot root;
    // Each kind of question takes the next line of its own kind, so the input line may stand
    // before messages that are asked earlier. The comment line is skipped, button names match in
    // any case, and an empty "save:" cancels.
    const QString script = root.write("script.txt", "# answers\n"
                                                    "input: Brave New Disc\n"
                                                    "message: Cancel\n"
                                                    "message: no\n"
                                                    "open: /tmp/cover.jpg\n"
                                                    "save:\n");
    const QString log = root.root() + "/test.log";
    qputenv("JACKETEER_TEST_SCRIPT", script.toLocal8Bit());
    qputenv("JACKETEER_TEST_LOG", log.toLocal8Bit());
    // Must follow both variables, so that test mode starts again from this script and log.
    test_mode::reset();

    ScriptedPrompter p;
    EXPECT_EQ(p.message("first\nsecond", PromptButtons::ok_cancel, PromptIcon::none, {}), PromptAnswer::cancel);
    EXPECT_EQ(p.message("Continue?", PromptButtons::yes_no, PromptIcon::question, {}), PromptAnswer::no);
    // Script used up: the first button of the set.
    EXPECT_EQ(p.message("Again?", PromptButtons::yes_no, PromptIcon::question, {}), PromptAnswer::yes);
    EXPECT_EQ(p.input("Title?", {}, "x"), std::optional<QString>("Brave New Disc"));
    // With no input line left, the offered default "x" comes back.
    EXPECT_EQ(p.input("Title?", {}, "x"), std::optional<QString>("x"));

    ScriptedFileDialogs d;
    EXPECT_EQ(d.open_file({"Open", {}, {}, {}, {}}), std::optional<QString>("/tmp/cover.jpg"));
    EXPECT_EQ(d.save_file({"Save", {}, {}, {}, {}}), std::nullopt);
    // A file dialog has no default to fall back on, so a used-up script counts as cancelling.
    EXPECT_EQ(d.open_file({"Open", {}, {}, {}, {}}), std::nullopt);

    const QString text = read_text(log);
    // A line break inside a prompt is logged as a backslash and an n, which keeps each prompt on
    // one log line.
    EXPECT_TRUE(text.startsWith("prompt: first\\nsecond\nanswer: Cancel\nprompt: Continue?\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("open-dialog: Open\n"));
    EXPECT_TRUE(text.contains("save-dialog: Save\n"));
}

// The save dialog reports the filter left selected: a scripted
// "save_filter: N" or a test's queued number, else the request's own (the
// first without one); a number outside the list keeps the request's; a
// cancelled dialog reports nothing.
TEST(ScriptedMode, SaveDialogReportsTheChosenFilter)
{
    TempRoot root;
    // A filter line applies to the save line after it. Of three filters, 2 picks Portable and 1
    // picks Jpeg over the request's Targa, while 9 is out of range and leaves Targa.
    const QString script = root.write("script.txt", "save_filter: 2\n"
                                                    "save: /tmp/a.png\n"
                                                    "save_filter: 9\n"
                                                    "save: /tmp/b.png\n"
                                                    "save_filter: 1\n"
                                                    "save: /tmp/c.png\n"
                                                    "save:\n");
    const QString log = root.root() + "/test.log";
    qputenv("JACKETEER_TEST_SCRIPT", script.toLocal8Bit());
    qputenv("JACKETEER_TEST_LOG", log.toLocal8Bit());
    test_mode::reset();

    FileDialogRequest request;
    request.title = QStringLiteral("Save picture");
    request.filter = QStringLiteral("Jpeg (*.jpg);;Portable (*.png);;Targa (*.tga)");
    ScriptedFileDialogs d;
    // Rows use up the script in order, so they must be kept in step with it.
    const struct {
        QString selected;      // the request's
        const char* path;      // answered
        const char* reported;  // filter reported; empty: untouched
    } rows[] = {
        {{}, "/tmp/a.png", "Portable (*.png)"},
        {"Targa (*.tga)", "/tmp/b.png", "Targa (*.tga)"},
        {"Targa (*.tga)", "/tmp/c.png", "Jpeg (*.jpg)"},
        {{}, nullptr, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path ? r.path : "cancelled");
        request.selected_filter = r.selected;
        // Fresh for each row, so the cancelled one can show that nothing was written to it.
        QString chosen;
        const std::optional<QString> path = d.save_file(request, &chosen);
        // A null path would convert to an empty string, which is not the same as no answer.
        EXPECT_EQ(path, r.path ? std::optional<QString>(QString::fromLatin1(r.path)) : std::nullopt);
        EXPECT_EQ(chosen, QString::fromLatin1(r.reported));
    }
    // A queued answer with its filter number; the plain queue keeps the
    // request's.
    d.queue_save(QStringLiteral("/tmp/d.tga"), 3);
    // Queued answers come back in the order they were added, once the script has none left.
    d.queue(QStringLiteral("/tmp/e.jpg"));
    request.selected_filter.clear();
    QString chosen;
    EXPECT_EQ(d.save_file(request, &chosen), std::optional<QString>("/tmp/d.tga"));
    EXPECT_EQ(chosen, QStringLiteral("Targa (*.tga)"));
    EXPECT_EQ(d.save_file(request, &chosen), std::optional<QString>("/tmp/e.jpg"));
    // The string still held Targa from the call before, so Jpeg shows it was overwritten.
    EXPECT_EQ(chosen, QStringLiteral("Jpeg (*.jpg)"));

    const QString text = read_text(log);
    EXPECT_TRUE(text.contains("save-dialog: Save picture\nsave-filter: Portable (*.png)\n")) << qPrintable(text);
    // Later tests in this process would otherwise still be pointed at this test's script and log;
    // the reset drops what was already loaded.
    qunsetenv("JACKETEER_TEST_SCRIPT");
    qunsetenv("JACKETEER_TEST_LOG");
    test_mode::reset();
}

// The scheme must be http or https, in any case, and a host must follow: the bare scheme is
// refused.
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
        // A new opener for each row keeps the count at 0 or 1, so a refused address must be
        // neither reported as opened nor recorded.
        RecordingUrlOpener o;
        EXPECT_EQ(o.open(c.url), c.opened) << c.url;
        EXPECT_EQ(o.opened.size(), c.opened ? 1 : 0) << c.url;
    }
}

}  // namespace
