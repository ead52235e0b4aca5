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
#include "platform/prompter.h"
#include "preferences/preferences_provider.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/provider_hooks.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QFile>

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

// What each default does without its part: a stand-in records in the test
// log the service it was asked for, once; a default with nothing to do
// leaves no trace at all; the others do their small work in place.
TEST_F(DefaultProviders, EveryOperationOfEveryDefaultDoesItsStandInWork)
{
    EnvGuard env;
    const QString log_path = root.root() + "/test.log";
    env.set("JACKETEER_TEST_LOG", log_path);
    bool flag = true;
    QWidget* none = nullptr;
    struct Row {
        const char* name;
        std::function<void()> call;
        // The service line the stand-in writes; nullptr: no service line.
        const char* service;
    };
    const std::vector<Row> rows =
        {
            {"covers: open_cover_window", [] { cover_provider().open_cover_window(); }, "open_cover_window"},
            {"covers: start_print", [] { EXPECT_FALSE(cover_provider().start_print()); }, "start_print"},
            {"covers: show_print_preview", [none] { cover_provider().show_print_preview(none); }, "show_print_preview"},
            {"covers: prepare_multiprint_cover",
             [none] { EXPECT_EQ(cover_provider().prepare_multiprint_cover(none), none); }, "prepare_multiprint_cover"},
            {"library: check_up2date", [&flag] { library_provider().check_up2date(flag); }, "check_up2date"},
            {"library: check_for_updates", [] { library_provider().check_for_updates(); }, "check_for_updates"},
            {"library: update_cover_list", [] { library_provider().update_cover_list(); }, "update_cover_list"},
            {"library: show_needed_window", [] { library_provider().show_needed_window(); }, "show_needed_window"},
            {"library: show_search", [none] { library_provider().show_search(none); }, "show_search"},
            {"library: do_download", [] { library_provider().do_download(); }, "do_download"},
            {"library: start_batch", [] { library_provider().start_batch(); }, "start_batch"},
            {"library: print_local_queue", [] { library_provider().print_local_queue(); }, "print_local_queue"},
            {"library: start_upload_job", [] { library_provider().start_upload_job(); }, "start_upload_job"},
            {"library: end_transfers", [] { library_provider().end_transfers("closing"); }, "end_transfers closing"},
            {"library: cancel_job", [] { library_provider().cancel_job("why"); }, "cancel_job why"},
            {"editor: start_image_tool", [] { editor_provider().start_image_tool(); }, "start_image_tool"},
            {"preferences: show_options", [none] { preferences_provider().show_options(none); }, "show_options"},
            {"preferences: show_integration", [none] { preferences_provider().show_integration(none); },
             "show_integration"},
            {"preferences: show_contents", [none] { preferences_provider().show_contents(none); }, "show_contents"},
            {"preferences: show_about", [none] { preferences_provider().show_about(none); }, "show_about"},
            // Nothing to do without the part: no trace.
            {"covers: layout_cover", [] { cover_provider().layout_cover(); }, nullptr},
            {"covers: set_active_cover_type", [] { cover_provider().set_active_cover_type("CD", "CD"); }, nullptr},
            {"covers: active_cover_holds_cover", [] { EXPECT_FALSE(cover_provider().active_cover_holds_cover()); },
             nullptr},
            {"editor: setup_image_toolbars", [] { editor_provider().setup_image_toolbars(); }, nullptr},
            {"editor: stop_editor_timers", [] { editor_provider().stop_editor_timers(); }, nullptr},
            {"editor: close_tool_windows", [] { editor_provider().close_tool_windows(); }, nullptr},
            {"editor: current_option_bar", [] { EXPECT_TRUE(editor_provider().current_option_bar().isEmpty()); },
             nullptr},
            // Small work of their own, done in place.
            {"covers: load_templates",
             [this] {
        // This installation has no Templates.dat: the user is told.
        cover_provider().load_templates();
        EXPECT_EQ(prompts.texts(), QStringList{"Templates missing"});
        prompts.clear_texts();
             },
             nullptr},
            {"covers: clear_mode_menus", [] { cover_provider().clear_mode_menus(); }, nullptr},
            {"covers: check_mode_menu", [] { cover_provider().check_mode_menu(); }, nullptr},
            {"covers: apply_cover_type", [] { cover_provider().apply_cover_type(); }, nullptr},
            {"library: load_cover_list", [] { library_provider().load_cover_list("DVD"); }, nullptr},
            {"library: show_cover_section", [] { library_provider().show_cover_section("DVD"); }, nullptr},
            {"cover services: render_text_cover", [] { EXPECT_TRUE(cover_services().render_text_cover()); }, nullptr},
            {"cover services: show_text_cover", [] { cover_services().show_text_cover(true); }, nullptr},
            {"cover services: erase_text_cover", [] { cover_services().erase_text_cover(); }, nullptr},
            {"cover services: print_wanted_list", [] { cover_services().print_wanted_list(); }, nullptr},
            {"cover library: set_needed_status_text", [] { cover_library_services().set_needed_status_text("x"); },
             nullptr},
            {"cover library: count_stat_event",
             [] {
        cover_library_services().count_stat_event("download_success");
        EXPECT_EQ(pending_stats.Downloads, 1);
        EXPECT_EQ(total_stats.Downloads, 1);
             },
             nullptr},
                           };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(log_path);
        prompts.clear_texts();
        pending_stats = {};
        total_stats = {};
        r.call();
        QStringList services;
        for (const QString& line : test_mode::log_lines())
            if (line.startsWith("service: "))
                services << line.mid(9);
        if (r.service)
            EXPECT_EQ(services, QStringList{QString::fromLatin1(r.service)});
        else
            EXPECT_TRUE(services.isEmpty()) << services.join(" | ").toStdString();
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(" | ").toStdString();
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
