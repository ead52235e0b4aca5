/*
 * Forwards virtual calls on three provider interfaces to free functions that work with the
 * library's windows, so callers can reach those windows through the interface alone. Two
 * operations go to member objects instead: the update check and the sending of usage statistics.
 * install_library_services builds one object per interface and gives up ownership of it to the
 * matching Provider. Operations not overridden here keep their base class behaviour.
 */
#include "library/ui/library_ui_services.h"

#include "app/main_window_host.h"
#include "covers/cover_services.h"
#include "library/library_provider.h"
#include "library/library_services.h"
#include "library/ui/batch.h"
#include "library/ui/catalogue_update.h"
#include "library/ui/downloads.h"
#include "library/ui/frm_list.h"
#include "library/ui/frm_needed.h"
#include "library/ui/frm_search.h"
#include "library/ui/frm_stats.h"
#include "library/ui/open_files.h"
#include "library/ui/print_lists.h"
#include "library/ui/uploads.h"
#include "library/usage_stats.h"
#include "library/version_check.h"
#include "platform/prompter.h"

#include <memory>

namespace {

// The library's operations that need the windows; the catalogue reading and
// the defaults of the later jobs stay the base class's.
class LibraryWindowsProvider final : public LibraryProvider {
public:
    // The leading :: is needed in these forwarders: without it the name would find the member
    // itself, and the call would recurse without end.
    void check_up2date(bool& flag) override { ::check_up2date(flag); }
    void update_cover_list() override { ::update_cover_list(); }
    void open_file() override { ::open_file(); }
    void do_download() override { ::do_download(); }
    void end_transfers(const QString& why) override { ::end_transfers(why); }
    void cancel_job(const QString& why) override { ::cancel_job(why); }
    void start_batch() override { ::start_batch(); }
    void print_local_queue() override { ::print_local_queue(); }
    void start_upload_job() override { ::start_upload_job(); }
    void upload_cover() override { ::upload_cover(); }
    void show_history(const QString& kind) override { ::show_history(kind); }
    void show_new_covers() override { ::show_new_covers(); }
    void show_usage_stats() override { ::show_usage_stats(); }
    void save_print_list(bool save_as) override { ::save_print_list(save_as); }
    bool show_needed_window() override { return ::show_needed_window(); }
    void show_search(QWidget* owner) override { ::show_search(owner); }
    void check_for_updates() override { m_version.check_for_updates(); }

private:
    // Static because it runs while m_version is being initialised, before the provider is fully
    // built. The lambdas capture nothing, so the steps hold no pointer back to this object.
    static VersionCheckSteps version_steps()
    {
        VersionCheckSteps steps;
        steps.set_status = [](const QString& text) { main_host().set_status_text(text); };
        steps.ask = [](const QString& question) {
            // Only an explicit yes gives true; any other answer counts as a refusal.
            return prompter().message(question, PromptButtons::yes_no, PromptIcon::question) == PromptAnswer::yes;
        };
        steps.freshen = [] { main_host().shell_freshen(); };
        return steps;
    }

    // Built together with the provider and kept for its lifetime, so every check_for_updates call
    // uses the same object. main_host() and prompter() are looked up when a lambda runs, not when
    // it is stored here.
    VersionCheck m_version{version_steps(), [](const QString& message) {
                               prompter().message(message, PromptButtons::ok, PromptIcon::information);
                           }};
};

// The steps the downloads and the file opener hand over to: the batch
// engine, the print lists, the wanted list and the usage report.
class LibraryWindowsServices final : public LibraryServices {
public:
    void read_print_list() override { ::read_print_list(); }
    void open_needed_list() override { ::open_needed_list(); }
    void roaming_fetched(bool ok) override { ::roaming_fetched(ok); }
    void roaming_sent(bool ok) override { ::roaming_sent(ok); }
    void compare_needed_list(bool printed) override { ::compare_needed_list(printed); }
    void send_stats() override { m_stats.send(); }

private:
    // Held as a member, so repeated send_stats calls share one object.
    UsageStats m_stats;
};

// The wanted-covers window's status bar for the transfer polls; the
// statistics count as the base class does.
class LibraryCoverServices final : public CoverLibraryServices {
public:
    void set_needed_status_text(const QString& text) override { ::set_needed_status_text(text); }
};

}  // namespace

void install_library_services()
{
    // The provider's m_version is constructed here too, as part of make_unique.
    Provider<LibraryProvider>::install(std::make_unique<LibraryWindowsProvider>());
    Provider<LibraryServices>::install(std::make_unique<LibraryWindowsServices>());
    Provider<CoverLibraryServices>::install(std::make_unique<LibraryCoverServices>());
}
