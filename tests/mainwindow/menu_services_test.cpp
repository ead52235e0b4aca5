// Each command of the main window that another part of the program serves
// reaches that part's operation, once, and no other: the test's own
// providers write down what they are asked, and the windows they would open
// are owned by the main window.

#include "main_window_fixture.h"

#include "support/provider_hooks.h"

#include <gtest/gtest.h>

#include <QAction>

#include <optional>

namespace {

// Triggers main window commands by item name and compares what the service hooks were asked with
// one expected line of text. The recorders put in during set-up turn each request into such a line
// and append it to a shared list, which the tests empty before triggering and compare as a whole
// afterwards. A request that is missing, doubled or sent to the wrong service therefore shows up
// in the same comparison. The active child window is imitated by setting its name on the main
// window, so no child has to be opened.
class MenuServicesTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base goes first and the recorders follow, so nothing the base set-up asks lands in
        // the recorded list.
        MainWindowFixture::SetUp();
        install_recorders();
    }
    void TearDown() override
    {
        // Destroys the hooks by hand before the base tear-down. Left to the destruction of the
        // members, they would still be in place while the base takes its own things down.
        covers.reset();
        library.reset();
        editor.reset();
        preferences.reset();
        MainWindowFixture::TearDown();
    }

    // "over the main window" for the window's own modal commands.
    QString over(QWidget* owner) const
    {
        // Compares the pointer itself, so a dialog or child of the main window counts as another
        // window. A null owner gets its own text, which keeps a command that passes no owner apart
        // from one that passes the wrong one.
        if (owner == main.get())
            return QStringLiteral(" over the main window");
        return owner ? QStringLiteral(" over another window") : QStringLiteral(" over no window");
    }

    // Each emplace() has to come before the assignments below it, since they reach the hooks
    // through the optional. The lambdas hold this and write to its list, so the hooks must not
    // outlive the fixture object.
    void install_recorders()
    {
        covers.emplace();
        (*covers)->on_open_cover_window = [this] { asked << "covers: open_cover_window"; };
        (*covers)->on_start_print = [this] {
            asked << "covers: start_print";
            // The one recorder that hands an answer back to its caller. The tests compare only the
            // recorded line.
            return false;
        };
        (*covers)->on_show_print_preview = [this](QWidget* owner) {
            asked << "covers: show_print_preview" + over(owner);
        };

        library.emplace();
        (*library)->on_update_cover_list = [this] { asked << "library: update_cover_list"; };
        (*library)->on_show_needed_window = [this] { asked << "library: show_needed_window"; };
        (*library)->on_show_search = [this](QWidget* owner) { asked << "library: show_search" + over(owner); };
        (*library)->on_upload_cover = [this] { asked << "library: upload_cover"; };
        (*library)->on_show_history = [this](const QString& kind) { asked << "library: show_history " + kind; };
        (*library)->on_show_new_covers = [this] { asked << "library: show_new_covers"; };
        (*library)->on_show_usage_stats = [this] { asked << "library: show_usage_stats"; };
        (*library)->on_save_print_list = [this](bool save_as) {
            // The flag is folded into the text, so Save and Save As give different lines and a
            // swapped flag fails the comparison.
            asked << (save_as ? "library: save_print_list as" : "library: save_print_list");
        };
        (*library)->on_open_file = [this] { asked << "library: open_file"; };

        editor.emplace();
        (*editor)->on_open_in_editor = [this] { asked << "editor: open_in_editor"; };
        (*editor)->on_open_from_url = [this] { asked << "editor: open_from_url"; };
        (*editor)->on_new_image = [this] { asked << "editor: new_image"; };
        (*editor)->on_select_scan_source = [this] { asked << "editor: select_scan_source"; };
        (*editor)->on_acquire_scan = [this] { asked << "editor: acquire_scan"; };
        (*editor)->on_export_cover = [this] { asked << "editor: export_cover"; };
        (*editor)->on_save_image = [this](bool save_as) {
            asked << (save_as ? "editor: save_image as" : "editor: save_image");
        };

        preferences.emplace();
        (*preferences)->on_show_options = [this](QWidget* owner) {
            asked << "preferences: show_options" + over(owner);
        };
        (*preferences)->on_show_integration = [this](QWidget* owner) {
            asked << "preferences: show_integration" + over(owner);
        };
        (*preferences)->on_show_contents = [this](QWidget* owner) {
            asked << "preferences: show_contents" + over(owner);
        };
        (*preferences)->on_show_about = [this](QWidget* owner) { asked << "preferences: show_about" + over(owner); };
    }

    // Requests in the order they came, as "service: operation" plus the owner, history kind or
    // save-as mark where there is one.
    QStringList asked;
    // Optional, so that the hooks can be made after the base set-up and destroyed before the base
    // tear-down instead of living as long as the fixture.
    std::optional<ScopedHooks<CoverHooks>> covers;
    std::optional<ScopedHooks<LibraryHooks>> library;
    std::optional<ScopedHooks<EditorHooks>> editor;
    std::optional<ScopedHooks<PreferencesHooks>> preferences;
};

TEST_F(MenuServicesTest, EachCommandReachesItsOwnService)
{
    struct Case {
        const char* item;
        // The child window that is active (File > Save goes by its kind).
        const char* active_app;
        // Must match the recorder's text to the letter, including the " over the main window"
        // ending for commands that pass an owner.
        const char* service;
    };
    // Two items may share a service, as mnu_file_new_needed and mnu_tool_cneeded do. One item may
    // also appear twice: mnu_file_save goes to the editor with Img_Tool active and to the library
    // with Multi-Print active.
    const Case cases[] = {
        {"mnu_file_update", "", "library: update_cover_list"},
        {"mnu_file_new_cover", "", "covers: open_cover_window"},
        {"mnu_file_new_needed", "", "library: show_needed_window"},
        {"mnu_tool_cneeded", "", "library: show_needed_window"},
        {"mnu_file_print_preview", "", "covers: show_print_preview over the main window"},
        {"mnu_file_print", "", "covers: start_print"},
        {"mnu_file_open_in_editor", "", "editor: open_in_editor"},
        {"mnu_file_open_url", "", "editor: open_from_url"},
        {"mnu_file_new_imgtool", "", "editor: new_image"},
        {"mnu_file_select_twain", "", "editor: select_scan_source"},
        {"mnu_file_acquire", "", "editor: acquire_scan"},
        {"mnu_file_export", "", "editor: export_cover"},
        {"mnu_file_save", "Img_Tool", "editor: save_image"},
        {"mnu_file_save_as", "Img_Tool", "editor: save_image as"},
        {"mnu_file_save", "Multi-Print", "library: save_print_list"},
        {"mnu_file_save_as", "Multi-Print", "library: save_print_list as"},
        {"mnu_tool_search", "", "library: show_search over the main window"},
        {"mnu_tool_upload", "", "library: upload_cover"},
        {"mnu_view_usage", "", "library: show_usage_stats"},
        {"mnu_view_history_download", "", "library: show_history Download"},
        {"mnu_view_history_print", "", "library: show_history Print"},
        {"mnu_view_history_upload", "", "library: show_history Upload"},
        {"mnu_view_newcovers", "", "library: show_new_covers"},
        {"mnu_tool_options", "", "preferences: show_options over the main window"},
        {"mnu_tool_assoc", "", "preferences: show_integration over the main window"},
        {"mnu_help_contents", "", "preferences: show_contents over the main window"},
        {"mnu_help_about", "", "preferences: show_about over the main window"},
    };
    for (const Case& c : cases) {
        // Names the active window too, because the item alone does not tell the two mnu_file_save
        // rows apart.
        SCOPED_TRACE(std::string(c.item) + " with " + c.active_app);
        QAction* item = main->item(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        // The Weeks New Cover List item is never enabled by the program; its
        // command is still the library's.
        item->setEnabled(true);
        main->active_app = QString::fromLatin1(c.active_app);
        // Emptied last before the trigger, so requests made by the previous row or by the
        // preparation above are not counted.
        asked.clear();
        item->trigger();
        // No event loop is run by the test in between, so the request has to be recorded by the
        // time trigger() returns.
        EXPECT_EQ(asked, QStringList{QString::fromLatin1(c.service)});
    }
}

// A cover window, or no child window at all, saves nothing: File > Save
// reaches neither the editor nor the print list.
TEST_F(MenuServicesTest, SaveWithACoverWindowActiveAsksNoService)
{
    for (const char* active : {"", "Cover"}) {
        SCOPED_TRACE(active);
        main->active_app = QString::fromLatin1(active);
        asked.clear();
        main->item("mnu_file_save")->trigger();
        main->item("mnu_file_save_as")->trigger();
        // One check covers both commands, as the list is emptied once per window name and not
        // between the two triggers.
        EXPECT_EQ(asked, QStringList());
    }
}

}  // namespace
