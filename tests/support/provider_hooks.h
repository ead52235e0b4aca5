/*
 * Puts test doubles in front of the program's providers. ScopedHooks creates a hook object,
 * installs it in the slot of its interface and keeps the provider it displaced, which the hook
 * object reaches through inner. Each call then arrives at the hook object first and runs the
 * matching std::function if the test has set one, or else goes on to inner. When the scope ends,
 * the displaced provider is installed again. Scopes over the same interface stack up and so must
 * end in reverse order; reset_all_providers clears the slots for tests that start afresh.
 */
#pragma once
// Test providers: hooks over the providers a test finds installed. A
// ScopedHooks installs one for its life, and the previous provider answers
// every operation the test leaves unhooked.

#include "covers/cover_provider.h"
#include "covers/cover_services.h"
#include "editor/editor_provider.h"
#include "library/library_provider.h"
#include "library/library_services.h"
#include "preferences/preferences_provider.h"

#include <functional>
#include <memory>

// CoverProvider for tests: each operation whose hook is set runs the hook; the
// others go to the provider that was installed before.
class CoverHooks final : public CoverProvider {
public:
    // An empty std::function means not hooked, so a new object forwards everything. Hooks can be
    // set, replaced or cleared (by assigning nullptr) at any point while the object is installed,
    // and the next call sees the change.
    std::function<void()> on_load_templates;
    std::function<void()> on_open_cover_window;
    // The hook's result becomes the operation's result. With a hook that returns false,
    // start_print() gives false without reaching the real printing, while load_templates() still
    // goes to inner.
    std::function<bool()> on_start_print;
    std::function<void(QWidget*)> on_show_print_preview;
    std::function<void()> on_clear_mode_menus;
    std::function<void()> on_check_mode_menu;
    std::function<void()> on_apply_cover_type;
    std::function<void()> on_layout_cover;
    std::function<int()> on_open_cover_windows;
    std::function<bool()> on_active_cover_holds_cover;
    std::function<void(const QString&, const QString&)> on_set_active_cover_type;
    // Receives the existing widget and has to return the one the caller is to go on with; the hook
    // takes over that whole contract from the provider.
    std::function<QWidget*(QWidget*)> on_prepare_multiprint_cover;

    // The test of the hook comes before inner is touched, so a hooked operation works without any
    // use of the previous provider. A hook that wants the real work as well calls
    // inner->load_templates() itself; calling load_templates() on the hook object would run the
    // same hook again without end.
    void load_templates() override { on_load_templates ? on_load_templates() : inner->load_templates(); }
    void open_cover_window() override { on_open_cover_window ? on_open_cover_window() : inner->open_cover_window(); }
    bool start_print() override { return on_start_print ? on_start_print() : inner->start_print(); }
    void show_print_preview(QWidget* owner) override
    {
        on_show_print_preview ? on_show_print_preview(owner) : inner->show_print_preview(owner);
    }
    void clear_mode_menus() override { on_clear_mode_menus ? on_clear_mode_menus() : inner->clear_mode_menus(); }
    void check_mode_menu() override { on_check_mode_menu ? on_check_mode_menu() : inner->check_mode_menu(); }
    void apply_cover_type() override { on_apply_cover_type ? on_apply_cover_type() : inner->apply_cover_type(); }
    void layout_cover() override { on_layout_cover ? on_layout_cover() : inner->layout_cover(); }
    int open_cover_windows() override
    {
        return on_open_cover_windows ? on_open_cover_windows() : inner->open_cover_windows();
    }
    bool active_cover_holds_cover() override
    {
        return on_active_cover_holds_cover ? on_active_cover_holds_cover() : inner->active_cover_holds_cover();
    }
    // Both strings are passed on by reference and in the same order. As they have the same type,
    // the compiler would not notice if a hook swapped them.
    void set_active_cover_type(const QString& last_mode, const QString& cover_type) override
    {
        on_set_active_cover_type ? on_set_active_cover_type(last_mode, cover_type)
                                 : inner->set_active_cover_type(last_mode, cover_type);
    }
    QWidget* prepare_multiprint_cover(QWidget* existing) override
    {
        return on_prepare_multiprint_cover ? on_prepare_multiprint_cover(existing)
                                           : inner->prepare_multiprint_cover(existing);
    }

    // Not owned: the ScopedHooks that installed this object holds the provider and sets this
    // pointer. Until then it is null, and only hooked operations can be called. The type of this
    // member also tells ScopedHooks which interface to install for, so it must stay a plain
    // pointer to the base class.
    CoverProvider* inner = nullptr;
};

// CoverServices for tests: each operation whose hook is set runs the hook; the
// others go to the provider that was installed before.
class CoverServiceHooks final : public CoverServices {
public:
    // The result stands for that of the real renderer, so a test can play a failed rendering by
    // returning false, without preparing a picture that fails.
    std::function<bool()> on_render_text_cover;
    std::function<void(bool)> on_show_text_cover;
    std::function<void()> on_erase_text_cover;
    std::function<void()> on_print_wanted_list;

    bool render_text_cover() override
    {
        return on_render_text_cover ? on_render_text_cover() : inner->render_text_cover();
    }
    void show_text_cover(bool visible) override
    {
        on_show_text_cover ? on_show_text_cover(visible) : inner->show_text_cover(visible);
    }
    void erase_text_cover() override { on_erase_text_cover ? on_erase_text_cover() : inner->erase_text_cover(); }
    void print_wanted_list() override { on_print_wanted_list ? on_print_wanted_list() : inner->print_wanted_list(); }

    // Filled by ScopedHooks, which also owns what it points to; unhooked operations need it.
    CoverServices* inner = nullptr;
};

// CoverLibraryServices for tests: each operation whose hook is set runs the hook; the
// others go to the provider that was installed before.
class CoverLibraryHooks final : public CoverLibraryServices {
public:
    // The key is a reference valid for the call. A test that records events should copy it into a
    // list of its own rather than keep the address.
    std::function<void(const QString&)> on_count_stat_event;
    std::function<void(const QString&)> on_set_needed_status_text;

    void count_stat_event(const QString& key) override
    {
        on_count_stat_event ? on_count_stat_event(key) : inner->count_stat_event(key);
    }
    void set_needed_status_text(const QString& text) override
    {
        on_set_needed_status_text ? on_set_needed_status_text(text) : inner->set_needed_status_text(text);
    }

    CoverLibraryServices* inner = nullptr;
};

// LibraryServices for tests: each operation whose hook is set runs the hook; the
// others go to the provider that was installed before.
class LibraryServiceHooks final : public LibraryServices {
public:
    std::function<void()> on_read_print_list;
    std::function<void()> on_open_needed_list;
    // The flag is the caller's outcome, handed over unchanged. A hook here replaces the reaction
    // to the result and leaves the transfer that came before it as it was.
    std::function<void(bool)> on_roaming_fetched;
    std::function<void(bool)> on_roaming_sent;
    std::function<void(bool)> on_compare_needed_list;
    std::function<void()> on_send_stats;

    void read_print_list() override { on_read_print_list ? on_read_print_list() : inner->read_print_list(); }
    void open_needed_list() override { on_open_needed_list ? on_open_needed_list() : inner->open_needed_list(); }
    void roaming_fetched(bool ok) override { on_roaming_fetched ? on_roaming_fetched(ok) : inner->roaming_fetched(ok); }
    void roaming_sent(bool ok) override { on_roaming_sent ? on_roaming_sent(ok) : inner->roaming_sent(ok); }
    void compare_needed_list(bool printed) override
    {
        on_compare_needed_list ? on_compare_needed_list(printed) : inner->compare_needed_list(printed);
    }
    void send_stats() override { on_send_stats ? on_send_stats() : inner->send_stats(); }

    // Points to the displaced LibraryServices, which is a different interface from LibraryProvider
    // further down: hooking one leaves the calls to the other alone.
    LibraryServices* inner = nullptr;
};

// EditorProvider for tests: each operation whose hook is set runs the hook; the
// others go to the provider that was installed before.
class EditorHooks final : public EditorProvider {
public:
    std::function<void()> on_setup_image_toolbars;
    std::function<void()> on_start_image_tool;
    std::function<void()> on_stop_editor_timers;
    std::function<void()> on_close_tool_windows;
    // Has to return a rectangle even when the test only wants to note the call; an empty QRect()
    // will do for that.
    std::function<QRect()> on_current_option_bar;
    std::function<void()> on_open_in_editor;
    std::function<void()> on_open_from_url;
    std::function<void()> on_new_image;
    std::function<void()> on_select_scan_source;
    std::function<void()> on_acquire_scan;
    std::function<void()> on_export_cover;
    // The argument tells save as from plain save, so one hook sees both and can check which of
    // them was asked for.
    std::function<void(bool)> on_save_image;
    std::function<void()> on_set_color_bars;
    std::function<void(const QString&)> on_load_swatches;

    void setup_image_toolbars() override
    {
        on_setup_image_toolbars ? on_setup_image_toolbars() : inner->setup_image_toolbars();
    }
    void start_image_tool() override { on_start_image_tool ? on_start_image_tool() : inner->start_image_tool(); }
    void stop_editor_timers() override
    {
        on_stop_editor_timers ? on_stop_editor_timers() : inner->stop_editor_timers();
    }
    void close_tool_windows() override
    {
        on_close_tool_windows ? on_close_tool_windows() : inner->close_tool_windows();
    }
    QRect current_option_bar() override
    {
        return on_current_option_bar ? on_current_option_bar() : inner->current_option_bar();
    }
    void open_in_editor() override { on_open_in_editor ? on_open_in_editor() : inner->open_in_editor(); }
    void open_from_url() override { on_open_from_url ? on_open_from_url() : inner->open_from_url(); }
    void new_image() override { on_new_image ? on_new_image() : inner->new_image(); }
    void select_scan_source() override
    {
        on_select_scan_source ? on_select_scan_source() : inner->select_scan_source();
    }
    void acquire_scan() override { on_acquire_scan ? on_acquire_scan() : inner->acquire_scan(); }
    void export_cover() override { on_export_cover ? on_export_cover() : inner->export_cover(); }
    void save_image(bool save_as) override { on_save_image ? on_save_image(save_as) : inner->save_image(save_as); }
    void set_color_bars() override { on_set_color_bars ? on_set_color_bars() : inner->set_color_bars(); }
    void load_swatches(const QString& name) override
    {
        on_load_swatches ? on_load_swatches(name) : inner->load_swatches(name);
    }

    // Serves the unhooked operations; the owner is the ScopedHooks, so a hook may call through it
    // but must not delete it.
    EditorProvider* inner = nullptr;
};

// LibraryProvider for tests: each operation whose hook is set runs the hook; the
// others go to the provider that was installed before.
class LibraryHooks final : public LibraryProvider {
public:
    // Takes the flag by reference, as the operation does: what the hook writes is the answer the
    // caller reads. A hook that writes nothing leaves the caller's value standing.
    std::function<void(bool&)> on_check_up2date;
    std::function<void()> on_check_for_updates;
    std::function<void()> on_update_cover_list;
    // Returns nothing although the operation returns a bool; a hooked call reports true.
    std::function<void()> on_show_needed_window;
    std::function<void(QWidget*)> on_show_search;
    // Unlike the window hook above, this one decides the result itself, so a test can let a list
    // fail to load.
    std::function<bool(const QString&)> on_load_cover_list;
    std::function<void(const QString&)> on_show_cover_section;
    std::function<void()> on_open_file;
    std::function<void()> on_do_download;
    std::function<void()> on_start_batch;
    std::function<void()> on_print_local_queue;
    std::function<void()> on_start_upload_job;
    std::function<void(const QString&)> on_end_transfers;
    std::function<void(const QString&)> on_cancel_job;
    std::function<void()> on_upload_cover;
    std::function<void(const QString&)> on_show_history;
    std::function<void()> on_show_new_covers;
    std::function<void()> on_show_usage_stats;
    std::function<void(bool)> on_save_print_list;

    void check_up2date(bool& flag) override { on_check_up2date ? on_check_up2date(flag) : inner->check_up2date(flag); }
    void check_for_updates() override { on_check_for_updates ? on_check_for_updates() : inner->check_for_updates(); }
    void update_cover_list() override { on_update_cover_list ? on_update_cover_list() : inner->update_cover_list(); }
    bool show_needed_window() override
    {
        // Written as an if instead of the usual conditional, because the hook is void and the bool
        // must come from elsewhere. A test that needs false has to leave the hook unset and let
        // inner answer.
        if (!on_show_needed_window)
            return inner->show_needed_window();
        on_show_needed_window();
        return true;
    }
    void show_search(QWidget* owner) override { on_show_search ? on_show_search(owner) : inner->show_search(owner); }
    bool load_cover_list(const QString& media_type) override
    {
        return on_load_cover_list ? on_load_cover_list(media_type) : inner->load_cover_list(media_type);
    }
    void show_cover_section(const QString& media_type) override
    {
        on_show_cover_section ? on_show_cover_section(media_type) : inner->show_cover_section(media_type);
    }
    void open_file() override { on_open_file ? on_open_file() : inner->open_file(); }
    void do_download() override { on_do_download ? on_do_download() : inner->do_download(); }
    void start_batch() override { on_start_batch ? on_start_batch() : inner->start_batch(); }
    void print_local_queue() override { on_print_local_queue ? on_print_local_queue() : inner->print_local_queue(); }
    void start_upload_job() override { on_start_upload_job ? on_start_upload_job() : inner->start_upload_job(); }
    void end_transfers(const QString& why) override
    {
        on_end_transfers ? on_end_transfers(why) : inner->end_transfers(why);
    }
    void cancel_job(const QString& why) override { on_cancel_job ? on_cancel_job(why) : inner->cancel_job(why); }
    void upload_cover() override { on_upload_cover ? on_upload_cover() : inner->upload_cover(); }
    void show_history(const QString& kind) override
    {
        on_show_history ? on_show_history(kind) : inner->show_history(kind);
    }
    void show_new_covers() override { on_show_new_covers ? on_show_new_covers() : inner->show_new_covers(); }
    void show_usage_stats() override { on_show_usage_stats ? on_show_usage_stats() : inner->show_usage_stats(); }
    void save_print_list(bool save_as) override
    {
        on_save_print_list ? on_save_print_list(save_as) : inner->save_print_list(save_as);
    }

    // Must be set before any unhooked operation runs, since the forwarding calls do not check it
    // for null.
    LibraryProvider* inner = nullptr;
};

// PreferencesProvider for tests: each operation whose hook is set runs the hook; the
// others go to the provider that was installed before.
class PreferencesHooks final : public PreferencesProvider {
public:
    // The owner is the window the caller passed and may be used by the hook as a parent; nothing
    // here checks it for null.
    std::function<void(QWidget*)> on_show_options;
    std::function<void(QWidget*)> on_show_integration;
    std::function<void(QWidget*)> on_show_contents;
    std::function<void(QWidget*)> on_show_about;

    void show_options(QWidget* owner) override
    {
        on_show_options ? on_show_options(owner) : inner->show_options(owner);
    }
    void show_integration(QWidget* owner) override
    {
        on_show_integration ? on_show_integration(owner) : inner->show_integration(owner);
    }
    void show_contents(QWidget* owner) override
    {
        on_show_contents ? on_show_contents(owner) : inner->show_contents(owner);
    }
    void show_about(QWidget* owner) override { on_show_about ? on_show_about(owner) : inner->show_about(owner); }

    // Its declared type makes ScopedHooks<PreferencesHooks> work on Provider<PreferencesProvider>.
    // A new hook class needs a member of this name and kind as well.
    PreferencesProvider* inner = nullptr;
};

// Installs Hooks (a hook class above) for the life of the object; the
// hooks are reached through ->.
template <typename Hooks>
class ScopedHooks {
public:
    using Interface = std::remove_pointer_t<decltype(Hooks::inner)>;

    ScopedHooks()
    {
        auto hooks = std::make_unique<Hooks>();
        // Taken before the move below, which empties the unique_ptr. From then on the provider
        // slot owns the hooks and this pointer only gives access to them.
        m_hooks = hooks.get();
        // Interface follows from the type of Hooks::inner: for CoverHooks, CoverProvider* gives
        // CoverProvider, so the object lands in the slot of the right interface.
        m_previous = Provider<Interface>::install(std::move(hooks));
        // Filled last, because the previous provider is only known once install has handed it
        // over. If that one is itself a hook object of an outer scope, unhooked calls pass through
        // both: the inner scope's hooks are tried first, then the outer ones, then the provider
        // below.
        m_hooks->inner = m_previous.get();
    }
    // The hook object that install hands back is dropped here, and the functions with it.
    // Variables a hook captures by reference should therefore be declared before the ScopedHooks,
    // so that they outlive it.
    ~ScopedHooks() { Provider<Interface>::install(std::move(m_previous)); }
    // A copy would hold the same hooks and put a provider back a second time. Declaring these also
    // leaves the class without a move, so an object stays in the scope that made it.
    ScopedHooks(const ScopedHooks&) = delete;
    ScopedHooks& operator=(const ScopedHooks&) = delete;

    // Lets a test write hooks->on_open_file = ... and also reach hooks->inner. The pointer is good
    // as long as the hooks stay installed, so it should not be kept beyond this object.
    Hooks* operator->() { return m_hooks; }

private:
    Hooks* m_hooks = nullptr;
    // Keeps the displaced provider alive while the hooks forward to it, and gives it back to the
    // slot at the end.
    std::unique_ptr<Interface> m_previous;
};

// Every provider back to its default (a test that links all the parts).
inline void reset_all_providers()
{
    // Call this with no ScopedHooks alive: one that ends later would install its saved provider
    // over the default set here. A new provider interface needs a line of its own in this list, or
    // its state carries over into the next test.
    Provider<CoverProvider>::reset();
    Provider<LibraryProvider>::reset();
    Provider<EditorProvider>::reset();
    Provider<PreferencesProvider>::reset();
    Provider<CoverServices>::reset();
    Provider<CoverLibraryServices>::reset();
    Provider<LibraryServices>::reset();
}
