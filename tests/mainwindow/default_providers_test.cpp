// Every part's provider works before the part installs its own: the main
// window can call any operation of a default provider, and a host without a
// main window answers as an empty window.

#include "app/app_state.h"
#include "app/main_window_host.h"
#include "app/settings.h"
#include "app/updater_provider.h"
#include "covers/cover_provider.h"
#include "covers/cover_services.h"
#include "covers/cover_templates_menu.h"
#include "editor/editor_provider.h"
#include "library/cover_list.h"
#include "library/library_provider.h"
#include "library/library_services.h"
#include "platform/prompter.h"
#include "preferences/preferences_provider.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/provider_hooks.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace {

class DefaultProviders : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_all_providers();
        set_prompter(&prompts);
        settings = SettingsRecord{};
        open_path.clear();
        title_tables = {};
    }
    void TearDown() override
    {
        set_prompter(nullptr);
        open_path.clear();
        cover_templates_menu().clear_checks();
        reset_all_providers();
    }

    TempRoot root;
    ScriptedPrompter prompts;
};

// What each default does without its part: a default with nothing to do
// leaves no trace at all (no test-log line, no message); the others do
// their small work in place.
TEST_F(DefaultProviders, EveryOperationOfEveryDefaultDoesItsStandInWork)
{
    EnvGuard env;
    const QString log_path = root.root() + "/test.log";
    env.set("JACKETEER_TEST_LOG", log_path);
    bool flag = true;
    QWidget* none = nullptr;
    QWidget window;
    struct Row {
        const char* name;
        std::function<void()> call;
        // Nothing to do without the part: not a line in the test log.
        bool quiet = true;
    };
    const std::vector<Row> rows =
        {
            // Nothing to do without the part: no trace.
            {"covers: open_cover_window", [] { cover_provider().open_cover_window(); }},
            {"covers: start_print", [] { EXPECT_FALSE(cover_provider().start_print()); }},
            {"covers: show_print_preview", [&window] { cover_provider().show_print_preview(&window); }},
            {"covers: prepare_multiprint_cover",
             [&window] { EXPECT_EQ(cover_provider().prepare_multiprint_cover(&window), &window); }},
            {"covers: prepare_multiprint_cover, none yet",
             [none] { EXPECT_EQ(cover_provider().prepare_multiprint_cover(none), none); }},
            {"covers: layout_cover", [] { cover_provider().layout_cover(); }},
            {"covers: set_active_cover_type", [] { cover_provider().set_active_cover_type("CD", "CD"); }},
            {"covers: active_cover_holds_cover", [] { EXPECT_FALSE(cover_provider().active_cover_holds_cover()); }},
            {"covers: open_cover_windows", [] { EXPECT_EQ(cover_provider().open_cover_windows(), 0); }},
            {"library: check_up2date",
             [&flag] {
        library_provider().check_up2date(flag);
        EXPECT_TRUE(flag);
             }},
            {"library: check_for_updates", [] { library_provider().check_for_updates(); }},
            {"library: update_cover_list", [] { library_provider().update_cover_list(); }},
            {"library: show_needed_window", [] { EXPECT_TRUE(library_provider().show_needed_window()); }},
            {"library: show_search", [&window] { library_provider().show_search(&window); }},
            {"library: do_download", [] { library_provider().do_download(); }},
            {"library: start_batch", [] { library_provider().start_batch(); }},
            {"library: print_local_queue", [] { library_provider().print_local_queue(); }},
            {"library: start_upload_job", [] { library_provider().start_upload_job(); }},
            {"library: end_transfers", [] { library_provider().end_transfers("closing"); }},
            {"library: cancel_job", [] { library_provider().cancel_job("why"); }},
            {"library: upload_cover", [] { library_provider().upload_cover(); }},
            {"library: show_history", [] { library_provider().show_history("Download"); }},
            {"library: show_new_covers", [] { library_provider().show_new_covers(); }},
            {"library: show_usage_stats", [] { library_provider().show_usage_stats(); }},
            {"library: save_print_list", [] { library_provider().save_print_list(false); }},
            {"library: save_print_list as", [] { library_provider().save_print_list(true); }},
            {"library services: read_print_list", [] { library_services().read_print_list(); }},
            {"library services: open_needed_list", [] { library_services().open_needed_list(); }},
            {"library services: roaming_fetched", [] { library_services().roaming_fetched(true); }},
            {"library services: roaming_sent", [] { library_services().roaming_sent(false); }},
            {"library services: compare_needed_list", [] { library_services().compare_needed_list(true); }},
            {"library services: send_stats", [] { library_services().send_stats(); }},
            {"editor: setup_image_toolbars", [] { editor_provider().setup_image_toolbars(); }},
            {"editor: start_image_tool", [] { editor_provider().start_image_tool(); }},
            {"editor: stop_editor_timers", [] { editor_provider().stop_editor_timers(); }},
            {"editor: close_tool_windows", [] { editor_provider().close_tool_windows(); }},
            {"editor: current_option_bar", [] { EXPECT_TRUE(editor_provider().current_option_bar().isEmpty()); }},
            {"editor: open_in_editor", [] { editor_provider().open_in_editor(); }},
            {"editor: open_from_url", [] { editor_provider().open_from_url(); }},
            {"editor: new_image", [] { editor_provider().new_image(); }},
            {"editor: select_scan_source", [] { editor_provider().select_scan_source(); }},
            {"editor: acquire_scan", [] { editor_provider().acquire_scan(); }},
            {"editor: export_cover", [] { editor_provider().export_cover(); }},
            {"editor: save_image", [] { editor_provider().save_image(false); }},
            {"preferences: show_options", [&window] { preferences_provider().show_options(&window); }},
            {"preferences: show_integration", [&window] { preferences_provider().show_integration(&window); }},
            {"preferences: show_contents", [&window] { preferences_provider().show_contents(&window); }},
            {"preferences: show_about", [&window] { preferences_provider().show_about(&window); }},
            {"cover library: set_needed_status_text", [] { cover_library_services().set_needed_status_text("x"); }},
            {"cover services: show_text_cover", [] { cover_services().show_text_cover(true); }},
            {"cover services: erase_text_cover", [] { cover_services().erase_text_cover(); }},
            {"cover services: print_wanted_list", [] { cover_services().print_wanted_list(); }},
            // Small work of their own, done in place.
            {"covers: load_templates",
             [this] {
        // This installation has no Templates.dat: the user is told.
        cover_provider().load_templates();
        EXPECT_EQ(prompts.texts(), QStringList{"Templates missing"});
        prompts.clear_texts();
             },
             false},
                           {"covers: clear_mode_menus", [] { cover_provider().clear_mode_menus(); }, false},
                           {"covers: check_mode_menu", [] { cover_provider().check_mode_menu(); }, false},
                           {"covers: apply_cover_type", [] { cover_provider().apply_cover_type(); }, false},
                           {"library: load_cover_list", [] { library_provider().load_cover_list("DVD"); }, false},
                           {"library: show_cover_section", [] { library_provider().show_cover_section("DVD"); }, false},
                           {"cover services: render_text_cover",
                            [] { EXPECT_TRUE(cover_services().render_text_cover()); }, false},
                           {"cover library: count_stat_event",
                            [] {
        cover_library_services().count_stat_event("download_success");
        EXPECT_EQ(pending_stats.Downloads, 1);
        EXPECT_EQ(total_stats.Downloads, 1);
                            },
                            false},
        };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(log_path);
        prompts.clear_texts();
        pending_stats = {};
        total_stats = {};
        const QString path_before = open_path;
        r.call();
        // No default writes to the test log: what a test learns of a
        // service it learns from a provider of its own.
        const QStringList written = test_mode::log_lines();
        if (r.quiet)
            EXPECT_TRUE(written.isEmpty()) << written.join(" | ").toStdString();
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" | ").toStdString();
        EXPECT_EQ(open_path, path_before);
        EXPECT_TRUE(window.isHidden());
        EXPECT_TRUE(window.children().isEmpty());
    }
    // The updater's default starts freshen from the shared folder, which
    // this installation lacks: it says so and answers false.
    EXPECT_FALSE(updater_provider().start_wizard());
    EXPECT_FALSE(prompts.texts().isEmpty());
}

// A library provider of a test's own: it counts the downloads asked of it
// and opens no file.
class CountingLibrary final : public LibraryProvider {
public:
    explicit CountingLibrary(int& downloads) : m_downloads(downloads) {}
    void do_download() override { ++m_downloads; }
    void open_file() override {}

private:
    int& m_downloads;
};

TEST_F(DefaultProviders, InstallingNothingPutsAWorkingDefaultBack)
{
    int downloads = 0;
    auto own = std::make_unique<CountingLibrary>(downloads);
    const LibraryProvider* installed = own.get();
    Provider<LibraryProvider>::install(std::move(own));

    // Installing nothing hands the test's provider back ...
    const std::unique_ptr<LibraryProvider> previous = Provider<LibraryProvider>::install(nullptr);
    EXPECT_EQ(previous.get(), installed);

    // ... and the provider in use does the default's work: the download
    // reaches no counter, a picture is accepted and a file of another kind
    // is refused with a message.
    library_provider().do_download();
    EXPECT_EQ(downloads, 0);
    const struct {
        const char* name;
        bool accepted;
    } files[] = {{"cover.jpg", true}, {"notes.txt", false}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        prompts.clear_texts();
        open_path = root.root() + "/" + f.name;
        library_provider().open_file();
        EXPECT_EQ(open_path.isEmpty(), f.accepted);
        EXPECT_EQ(prompts.texts().size(), f.accepted ? 0 : 1);
    }
}

TEST_F(DefaultProviders, ScopedHooksPutThePreviousProviderBack)
{
    LibraryProvider* before = &library_provider();
    int downloads = 0;
    {
        ScopedHooks<LibraryHooks> hooks;
        hooks->on_do_download = [&downloads] { ++downloads; };
        EXPECT_NE(&library_provider(), before);
        library_provider().do_download();
        // Unhooked operations reach the provider that was there before.
        EXPECT_NO_THROW(library_provider().show_cover_section("DVD"));
    }
    EXPECT_EQ(&library_provider(), before);
    EXPECT_EQ(downloads, 1);
}

TEST_F(DefaultProviders, TheCoverTypeRulesAreTheCoversLibrarysOwn)
{
    // An unknown case size under the DVD full cover still marks the 1 or 2
    // disc case, as the Cover Templates command code does.
    settings.Mode = "DVD Full Cover";
    settings.Case_Type = "no such case";
    cover_provider().check_mode_menu();
    EXPECT_TRUE(cover_templates_menu().checked(CoverMenuItem::mnu_mode_case_1));
}

TEST_F(DefaultProviders, AHostWithoutAMainWindowAnswersAsAnEmptyWindow)
{
    MainWindowHost& host = main_host();
    EXPECT_EQ(host.dialog_owner(), nullptr);
    EXPECT_EQ(host.window_area(), nullptr);
    EXPECT_EQ(host.asset_row_count(), 0);
    EXPECT_FALSE(host.asset_row(0).has_value());
    EXPECT_EQ(host.multi_row_count(), 0);
    EXPECT_NO_THROW(host.set_status_text("x"));
    EXPECT_EQ(host.menu_item("mnu_file_exit"), nullptr);
}

}  // namespace
