// Language texts in the main window's labels are shown as they are written,
// never read as rich text.

#include "app/language.h"
#include "app/main_window_host.h"
#include "app/settings.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_splash.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "support/plain_text.h"
#include "support/provider_hooks.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>

namespace {

// Plain ASCII, so the toLatin1() in SetUp writes it unchanged; read as rich text it would show as
// a bold x without the tags.
const QString k_markup = QStringLiteral("<b>x</b>");

class PlainTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file's single language entry, Cover=English, names the section that holds both
        // texts, and user_language is set to that same name.
        QFile f(root.program_dir() + "/language.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[Language_Count]\r\nCount=1\r\n[1]\r\nCover=English\r\n[English]\r\n21127=" + k_markup +
                 "\r\n21036=" + k_markup + "\r\n")
                    .toLatin1());
        f.close();
        user_language = QStringLiteral("English");
        settings = SettingsRecord{};
        // Installed before the window is built, so anything its construction asks reaches the
        // scripted objects.
        set_prompter(&prompts);
        set_file_dialogs(&dialogs);
        reset_all_providers();
        main = std::make_unique<frm_main>();
        main_window = main.get();
    }
    void TearDown() override
    {
        // Cleared before the window is destroyed so the global pointer never dangles; the prompter
        // and dialogs stay installed until the window is gone.
        main_window = nullptr;
        main.reset();
        reset_all_providers();
        set_prompter(nullptr);
        set_file_dialogs(nullptr);
        user_language.clear();
        settings = SettingsRecord{};
    }

    TempRoot root;
    ScriptedPrompter prompts;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<frm_main> main;
};

TEST_F(PlainTexts, LanguageTextsShowLiterally)
{
    // A local of the test body, so it is destroyed before TearDown destroys the window it was
    // given.
    frm_splash splash(main.get());
    struct Case {
        const char* where;
        // Sets the text by the program's own route, then returns the label that should show it.
        std::function<const QLabel*()> show;
    } cases[] =
        {
            {"status panel",
             [&] {
        main_host().set_status_text(get_text("21127"));
        return main->status_panel();
             }},
            {"cover count",
             [&] {
        main_host().show_cover_titles({}, get_text("21036"));
        return static_cast<const QLabel*>(main->lbl_count());
             }},
      {"splash status line",
       [&] {
        splash.set_status(get_text("21127"));
        // Looked up by object name; a lookup that finds nothing gives null, which the loop's
        // ASSERT_NE stops before the label is used.
        return splash.findChild<const QLabel*>("lblStatus");
       }},
        };
    // Proves the written file is in use; otherwise a failed lookup would look like a label fault.
    ASSERT_EQ(get_text("21127"), k_markup);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QLabel* label = c.show();
        ASSERT_NE(label, nullptr);
        // QLabel::text() returns the string as set, even when it is rendered as rich text, so this
        // check needs the next one beside it.
        EXPECT_EQ(label->text(), k_markup);
        EXPECT_TRUE(shows_literally(*label));
    }
}

}  // namespace
