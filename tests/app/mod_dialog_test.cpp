// The common Open and Save As dialogs over scripted dialogs and prompts:
// what comes back for each answer, and which questions come in between.

#include "app/mod_dialog.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>

namespace {

const QList<DialogFilter> k_picture_filters = {
    {"All picture files", "*.bmp;*.gif;*.jpeg;*.jpg"},
    {"Bitmap files", "*.bmp"},
    {"Jpeg files", "*.jpg;*.jpeg"},
    {"Gif files", "*.gif"},
    {"All files", "*.*"},
};

const QString k_blanks(k_open_dialog_padding, QLatin1Char(' '));

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_file_dialogs(&dialogs);
        set_prompter(&prompts);
        existing = root.write("covers/old.bmp", "BM");
        missing = root.root() + "/covers/new.bmp";
    }
    void TearDown() override
    {
        set_file_dialogs(nullptr);
        set_prompter(nullptr);
    }

    TempRoot root;
    ScriptedFileDialogs dialogs;
    ScriptedPrompter prompts;
    QString existing;
    QString missing;
};

TEST(DialogFilterText, PairsBecomeQtFiltersWithTheirPatterns)
{
    struct Case {
        DialogFilter filter;
        const char* expected;
    } cases[] = {
        {{"All picture files", "*.bmp;*.gif;*.jpeg;*.jpg"}, "All picture files (*.bmp *.gif *.jpeg *.jpg)"},
        {{"Bitmap files", "*.bmp"}, "Bitmap files (*.bmp)"},
        // "*.*" would hide every name without a dot.
        {{"All files", "*.*"}, "All files (*)"},
        {{"All files (*.*)", "*.*"}, "All files (*)"},
        {{"JPG files (*.jpg)", "*.jpg"}, "JPG files (*.jpg)"},
        {{"Zeb N Covers Needed(*.zcn)", "*.zcn"}, "Zeb N Covers Needed(*.zcn)"},
        {{"Jpeg files (*.jpg;*.jpeg)", "*.jpg;*.jpeg"}, "Jpeg files (*.jpg *.jpeg)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialog_filter_text({c.filter}), c.expected) << qPrintable(c.filter.description);
    EXPECT_EQ(dialog_filter_text(k_picture_filters).split(";;").size(), 5);
}

TEST_F(DialogTest, SaveAsReturnsThePathOnlyWhenTheUserKeepsIt)
{
    struct Case {
        const char* name;
        QList<std::optional<QString>> chosen;  // one per dialog shown
        QList<PromptAnswer> answers;
        QString expected;
        int dialogs_shown;
        QStringList asked;  // the start of each question
    };
    const QString missing_folder = root.root() + "/nowhere/cover.bmp";
    const Case cases[] = {
        {"cancelled", {std::nullopt}, {}, "", 1, {}},
        {"new file", {missing}, {}, missing, 1, {}},
        {"replace agreed", {existing}, {PromptAnswer::yes}, existing, 1, {existing + " already exists."}},
        {"replace declined, then cancelled",
         {existing, std::nullopt},
         {PromptAnswer::no},
         "",
         2,
         {existing + " already exists."}},
        {"replace declined, then another name",
         {existing, missing},
         {PromptAnswer::no},
         missing,
         2,
         {existing + " already exists."}},
        {"folder missing", {missing_folder, std::nullopt}, {}, "", 2, {root.root() + "/nowhere\nThe folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFileDialogs d;
        ScriptedPrompter p;
        set_file_dialogs(&d);
        set_prompter(&p);
        for (const auto& a : c.chosen)
            d.queue(a);
        for (PromptAnswer a : c.answers)
            p.queue_answer(a);

        EXPECT_EQ(show_save_dialog("Save As...", k_picture_filters), c.expected);
        ASSERT_EQ(d.requests().size(), c.dialogs_shown);
        ASSERT_EQ(p.texts().size(), c.asked.size());
        for (int i = 0; i < c.asked.size(); ++i)
            EXPECT_TRUE(p.texts()[i].startsWith(c.asked[i])) << qPrintable(p.texts()[i]);
    }
}

TEST_F(DialogTest, SaveAsWithoutAFolderStartsInTheUsersHomeWithTheFirstFilterAndAsksTheReplaceItself)
{
    show_save_dialog("Save As...", k_picture_filters);
    ASSERT_EQ(dialogs.requests().size(), 1);
    const FileDialogRequest& r = dialogs.requests().first();
    EXPECT_EQ(r.title, "Save As...");
    EXPECT_EQ(dialog_start_folder(r), QDir::homePath());
    EXPECT_EQ(r.selected_filter, "All picture files (*.bmp *.gif *.jpeg *.jpg)");
    EXPECT_EQ(r.filter, dialog_filter_text(k_picture_filters));
    // The dialog must not ask a second time.
    EXPECT_FALSE(r.confirm_replace);
}

TEST_F(DialogTest, OpenReturnsThePathOrThePaddedInitialName)
{
    struct Case {
        const char* name;
        MissingFile missing_file;
        QString initial_name;
        QList<std::optional<QString>> chosen;
        QList<PromptAnswer> answers;
        QString expected;
        int dialogs_shown;
        QStringList asked;
    };
    const QString folder = root.root() + "/covers";
    const Case cases[] = {
        {"cancelled, no initial name", MissingFile::refused, "", {std::nullopt}, {}, k_blanks, 1, {}},
        {"cancelled with a name", MissingFile::refused, "a.bmp", {std::nullopt}, {}, "a.bmp" + k_blanks, 1, {}},
        {"existing file", MissingFile::refused, "", {existing}, {}, existing, 1, {}},
        {"existing file, create offered", MissingFile::offer_to_create, "", {existing}, {}, existing, 1, {}},
        {"missing file refused",
         MissingFile::refused,
         "",
         {missing, std::nullopt},
         {},
         k_blanks,
         2,
         {missing + "\nFile not found."}},
        {"missing file refused, then an existing one",
         MissingFile::refused,
         "",
         {missing, existing},
         {},
         existing,
         2,
         {missing + "\nFile not found."}},
        {"a folder is no file",
         MissingFile::offer_to_create,
         "",
         {folder, std::nullopt},
         {},
         k_blanks,
         2,
         {folder + "\nFile not found."}},
        {"create agreed",
         MissingFile::offer_to_create,
         "",
         {missing},
         {PromptAnswer::yes},
         missing,
         1,
         {missing + "\nThis file does not exist."}},
        {"create declined, then cancelled",
         MissingFile::offer_to_create,
         "",
         {missing, std::nullopt},
         {PromptAnswer::no},
         k_blanks,
         2,
         {missing + "\nThis file does not exist."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFileDialogs d;
        ScriptedPrompter p;
        set_file_dialogs(&d);
        set_prompter(&p);
        for (const auto& a : c.chosen)
            d.queue(a);
        for (PromptAnswer a : c.answers)
            p.queue_answer(a);

        const QString result =
            show_open_dialog("Open...", k_picture_filters, c.initial_name, {.missing_file = c.missing_file});
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(open_dialog_cancelled(result), c.expected.endsWith(k_blanks));
        ASSERT_EQ(d.requests().size(), c.dialogs_shown);
        EXPECT_EQ(d.requests().first().file_name, c.initial_name);
        // The dialog takes a new name only where the caller offers to create it.
        EXPECT_EQ(d.requests().first().allow_new_name, c.missing_file == MissingFile::offer_to_create);
        ASSERT_EQ(p.texts().size(), c.asked.size());
        for (int i = 0; i < c.asked.size(); ++i)
            EXPECT_TRUE(p.texts()[i].startsWith(c.asked[i])) << qPrintable(p.texts()[i]);
    }
}

TEST_F(DialogTest, OpenWithoutAFolderStartsInTheUsersHomeWithTheFilterAskedFor)
{
    struct Case {
        int filter_index;
        const char* selected;
    } cases[] = {
        {1, "All picture files (*.bmp *.gif *.jpeg *.jpg)"},
        {3, "Jpeg files (*.jpg *.jpeg)"},
        {5, "All files (*)"},
        // An index outside the list shows the first pair.
        {0, "All picture files (*.bmp *.gif *.jpeg *.jpg)"},
        {6, "All picture files (*.bmp *.gif *.jpeg *.jpg)"},
    };
    for (const auto& c : cases) {
        ScriptedFileDialogs d;
        set_file_dialogs(&d);
        show_open_dialog("Open...", k_picture_filters, "", {.filter_index = c.filter_index});
        ASSERT_EQ(d.requests().size(), 1);
        EXPECT_EQ(d.requests().first().selected_filter, c.selected) << c.filter_index;
        // Never the process's working folder (a source checkout under
        // make run): a request without a folder opens at the user's home.
        EXPECT_EQ(dialog_start_folder(d.requests().first()), QDir::homePath());
        EXPECT_EQ(d.requests().first().title, "Open...");
    }
}

TEST(OpenDialogCancelled, OnlyThePaddedAnswerCountsAsCancelled)
{
    EXPECT_TRUE(open_dialog_cancelled(k_blanks));
    EXPECT_TRUE(open_dialog_cancelled("cover.bmp" + k_blanks));
    EXPECT_TRUE(open_dialog_cancelled(""));
    EXPECT_FALSE(open_dialog_cancelled("/tmp/cover.bmp"));
    // A name that ends in a few blanks is still a name.
    EXPECT_FALSE(open_dialog_cancelled("/tmp/cover   "));
}

}  // namespace
