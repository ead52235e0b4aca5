/*
 * Tests the language chooser on its own and as load_user_language opens it. Most tests build
 * frm_language from a list of names and work its option buttons and its Set Language button
 * directly; the last one installs the chooser and answers its modal window from a timer. A choice
 * lands in the global user_language and in the user's registry key, so the program state is reset
 * on both sides of each test.
 */
#include "mainwindow/frm_language.h"

#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>

namespace {

class FrmLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
    // As a member it is made before SetUp and destroyed after TearDown, so both resets run while
    // the temporary root exists.
    TempRoot root;
};

QStringList names_of(int n)
{
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names << QStringLiteral("Language %1").arg(i);
    return names;
}

TEST_F(FrmLanguageTest, OffersEveryListedLanguageWithTheFirstSelected)
{
    for (int n : {1, 3, 21, 22, 31}) {
        SCOPED_TRACE(n);
        const QStringList names = names_of(n);
        frm_language window(names);
        window.show();
        ASSERT_EQ(window.opt_language().size(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(window.opt_language()[i]->text(), names[i]);
            // isVisibleTo does not mind scrolling: an option below the visible part of the frame
            // still counts as shown.
            EXPECT_TRUE(window.opt_language()[i]->isVisibleTo(&window));
            EXPECT_EQ(window.opt_language()[i]->isChecked(), i == 0);
        }
        // Every option can be brought into view inside the frame.
        auto* scroll = window.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        const QWidget* options = scroll->widget();
        for (const QRadioButton* option : window.opt_language())
            EXPECT_TRUE(options->rect().contains(option->geometry())) << option->text().toStdString();
        EXPECT_EQ(window.windowTitle(), "Select Language Translation");
        EXPECT_EQ(window.cmd_save()->text(), "Set Language");
    }
}

TEST_F(FrmLanguageTest, SetLanguageStoresTheChoiceUnderAUserKeyThatDidNotExist)
{
    // The key has to be missing here, or the test would not show that saving creates it.
    ASSERT_FALSE(registry::Store::global().key_exists(registry::current_user, reg_keys::jacketeer));
    frm_language window({"English", "Fran\u00e7ais", "Rock & Roll"});
    window.show();
    window.opt_language()[1]->setChecked(true);
    window.cmd_save()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(user_language, QString::fromUtf8("Fran\u00e7ais"));
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::jacketeer, "user_language"),
              QString::fromUtf8("Fran\u00e7ais"));
}

TEST_F(FrmLanguageTest, LanguageNamesAreShownAsPlainText)
{
    frm_language window({"Rock & Roll", "<b>Bold</b>"});
    // "&" is shown, not taken as an access key; tags stay text.
    EXPECT_EQ(window.opt_language()[0]->text(), "Rock && Roll");
    EXPECT_EQ(window.opt_language()[1]->text(), "<b>Bold</b>");
    window.opt_language()[0]->setChecked(true);
    window.cmd_save()->click();
    // The button's text carries the doubled "&&", while the stored choice has the single sign of
    // the name given.
    EXPECT_EQ(user_language, "Rock & Roll");
}

TEST_F(FrmLanguageTest, ClosingWithoutSetLanguageIsRefused)
{
    frm_language window({"English"});
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    // reject() is the way Escape takes out of a QDialog, so it is tried beside close().
    window.reject();
    EXPECT_TRUE(window.isVisible());
    window.cmd_save()->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FrmLanguageTest, ChooserShowsAtTheFirstStartOnly)
{
    root.write("Jacketeer/language.dat",
               "[Language_Count]\r\nCount=2\r\n[1]\r\nCover=English\r\n[2]\r\nCover=German\r\n"
               "[English]\r\n00000=Jacketeer\r\n[German]\r\n00000=Jacketeer DE\r\n");
    install_language_chooser();
    int shown = 0;
    auto press_set_language = [&shown] {
        auto* window = qobject_cast<frm_language*>(QApplication::activeModalWidget());
        if (!window)
            return;
        ++shown;
        window->opt_language()[1]->setChecked(true);
        window->cmd_save()->click();
    };
    // Queued before the call because load_user_language does not return while the chooser is open;
    // the timer fires inside the chooser's own event loop. Option 1 is the second name, German,
    // whose text 00000 is "Jacketeer DE".
    QTimer::singleShot(0, press_set_language);
    load_user_language();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(user_language, "German");
    EXPECT_EQ(get_text("00000"), "Jacketeer DE");

    // With the global emptied, "German" can only come back from what the first round stored. No
    // chooser opens this time, so the timer is still pending until processEvents runs it; it then
    // finds no modal chooser and leaves shown at 1.
    user_language.clear();
    QTimer::singleShot(0, press_set_language);
    load_user_language();
    QApplication::processEvents();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(user_language, "German");
}

}  // namespace
