// The script's actions on a modal window: they act as a user's clicks do
// (the handlers run), refuse what a user could not reach (a button, a check
// box or a list row it has not), never write a password into the test log,
// and wait for the next window when none is open.

#include "app/app_state.h"
#include "app/settings.h"
#include "scripted/script_verbs.h"
#include "platform/test_mode.h"
#include "preferences/file_types.h"
#include "preferences/ui/frm_about.h"
#include "preferences/ui/frm_integration.h"
#include "preferences/ui/frm_options.h"
#include "preferences/ui/window_run.h"
#include "scripted/modal_actions.h"
#include "preferences/ui/preferences_ui_fixture.h"
#include "support/env_guard.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

class ModalActionsTest : public PreferencesUiTest {
protected:
    void SetUp() override
    {
        PreferencesUiTest::SetUp();
        env.set("JACKETEER_TEST_LOG", root.root() + "/test.log");
        settings = SettingsRecord{};
        settings.Use_Default_Path = true;
        settings.Covers_Path = "/mine/";
    }

    EnvGuard env;
};

TEST_F(ModalActionsTest, ActionsRunTheHandlersAndAreLoggedWithoutThePassword)
{
    frm_options dialog;
    dialog.show();
    const struct {
        QStringList action;
        bool done;
        const char* logged;  // nullptr: the line must not name the action's last word
    } cases[] = {
        {{"tab", "3"}, true, "modal: Options tab 3"},
        {{"check", "chk_cover_path", "off"}, true, "modal: Options check chk_cover_path off"},
        {{"press", "cmd_broswe"}, false, "modal: Options no button to press cmd_broswe"},
        {{"text", "txt_host", "ftp.example"}, true, "modal: Options text txt_host ftp.example"},
        {{"text", "txt_password", "hunter2"}, true, "modal: Options text txt_password"},
        {{"check", "language", "0", "on"}, true, "modal: Options check language 0 on"},
        {{"check", "chk_nothing", "on"}, false, "modal: Options no check box chk_nothing"},
        {{"wiggle"}, false, "modal: Options unknown action wiggle"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scripted::act_on_window(dialog, c.action), c.done) << c.action.join(' ').toStdString();
        EXPECT_EQ(test_mode::log_lines().value(test_mode::log_lines().size() - 1), c.logged);
    }
    // As clicks: the tab handler stored the tab, the box's handler locked
    // the folder box at the program's folder.
    EXPECT_EQ(settings.Options_Tab, 3);
    EXPECT_TRUE(dialog.txt_coverpath->isReadOnly());
    EXPECT_EQ(dialog.txt_coverpath->text(), frm_options::default_covers_folder());
    EXPECT_EQ(dialog.txt_password->text(), "hunter2");
    EXPECT_FALSE(test_mode::log_lines().join('\n').contains("hunter2"));
}

TEST_F(ModalActionsTest, RowActionTicksAsAClickDoesAndRefusesARowTheListHasNot)
{
    settings = SettingsRecord{};
    startup_done = true;
    frm_integration window;
    window.show();
    const struct {
        QStringList action;
        bool done;
        const char* logged;
    } cases[] = {
        {{"row", "lv_context", "Print", "with", "Jacketeer", "on"},
         true,
         "modal: Jacketeer File Association row lv_context Print with Jacketeer on"},
        {{"row", "lv_images", "JPEG", "on"}, true, "modal: Jacketeer File Association row lv_images JPEG on"},
        {{"row", "lv_images", "JPG", "on"}, false, "modal: Jacketeer File Association no row lv_images JPG"},
        {{"row", "lv_nothing", "JPEG", "on"}, false, "modal: Jacketeer File Association no row lv_nothing JPEG"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scripted::act_on_window(window, c.action), c.done) << c.action.join(' ').toStdString();
        EXPECT_EQ(test_mode::log_lines().value(test_mode::log_lines().size() - 1), c.logged);
    }
    // The handlers ran: the model follows the context row and the image row.
    EXPECT_TRUE(integration_model().context[context_print_row].ticked);
    EXPECT_FALSE(integration_model().context[context_view_row].ticked);
    EXPECT_TRUE(integration_model().images[4].ticked);
    window.cmd_task[0]->click();
}

TEST_F(ModalActionsTest, ActionGivenWithNoWindowOpenWaitsForTheNextOne)
{
    scripted::add_modal_verbs();
    ASSERT_TRUE(script_verbs::run_command("on-modal press cmd_ok"));
    frm_About about;
    // Should the action never come, the window still goes.
    QTimer::singleShot(5000, &about, [&about] { about.reject(); });
    run_window(about, QStringLiteral("about"));
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_TRUE(test_mode::log_lines().contains("modal: About Jacketeer press cmd_ok"))
        << test_mode::log_lines().join('\n').toStdString();
}

}  // namespace
