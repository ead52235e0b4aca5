#include "mainwindow/main_services.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/picture_files.h"
#include "app/settings.h"
#include "covers/cover_templates_menu.h"
#include "mainwindow/frm_main.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <QStringList>

namespace {

// Until the cover library opens files itself: the endings it will handle are
// accepted (and noted), any other ending gets its message.
void default_open_file()
{
    if (!is_cover_list_file(open_path) && !is_picture_file(open_path)) {
        prompter().message(get_text("21088"), PromptButtons::ok, PromptIcon::information);
        return;
    }
    test_mode::log("open-file", open_path);
    open_path.clear();
}

void note(const char* what)
{
    test_mode::log("service", QString::fromLatin1(what));
}

// The Cover Templates menu as the cover-type code keeps it: every check
// mark off and no case size.
void default_clear_mode_menus()
{
    cover_templates_menu().clear_checks();
    settings.Case_Type.clear();
    add_log(get_text("21004"), 3);
}

// Every check mark off, then the marks of the current cover type (for the
// DVD full cover, of its case size); Mode and Case_Type stay, the paper
// class follows.
void default_check_mode_menu()
{
    cover_templates_menu().clear_checks();
    add_log(get_text("21004"), 3);
    if (const CoverType* t = find_cover_type(settings.Mode)) {
        if (t->mode == cover_mode::dvd_full_cover) {
            if (const CaseSize* c = find_case_size(settings.Case_Type))
                cover_templates_menu().set_checked(c->menu_item, true);
        } else {
            cover_templates_menu().set_checked(t->menu_item, true);
        }
    }
    if (const std::optional<std::int16_t> c = paper_class_of(settings.Mode, settings.Case_Type))
        paper_class = *c;
}

// Lays the active cover out for the cover type (unless the cover window
// chose it itself) and, once the start-up is done, logs the type.
void default_apply_cover_type()
{
    if (!cover_click)
        main_services().layout_cover();
    cover_click = false;
    if (!startup_done)
        return;
    QString line = get_text("21003") + ":  \"" + settings.Mode + "\"";
    if (!settings.Case_Type.isEmpty())
        line += " \"" + settings.Case_Type + "\"";
    add_log(line, 3);
}

MainServices make_defaults()
{
    MainServices s;
    s.load_templates = [] { note("load_templates"); };
    s.check_up2date = [](bool&) { note("check_up2date"); };
    s.check_for_updates = [] { note("check_for_updates"); };
    s.open_file = default_open_file;
    s.start_print = [] {
        note("start_print");
        return false;
    };
    s.open_cover_window = [] { note("open_cover_window"); };
    s.update_cover_list = [] { note("update_cover_list"); };
    s.show_needed_window = [] { note("show_needed_window"); };
    s.show_search = [](QWidget*) { note("show_search"); };
    s.show_options = [](QWidget*) { note("show_options"); };
    s.show_integration = [](QWidget*) { note("show_integration"); };
    s.show_contents = [](QWidget*) { note("show_contents"); };
    s.show_about = [](QWidget*) { note("show_about"); };
    s.close_tool_windows = [] {};

    // Until the cover library reads the catalogue itself, the main window's
    // own reader fills the title list.
    s.load_cover_list = [](const QString& media_type) {
        return main_window ? main_window->load_cover_list(media_type) : false;
    };
    s.show_cover_section = [](const QString& media_type) {
        if (main_window)
            main_window->show_cover_section(media_type);
    };
    s.do_download = [] { note("do_download"); };
    s.clear_mode_menus = default_clear_mode_menus;
    s.check_mode_menu = default_check_mode_menu;
    s.apply_cover_type = default_apply_cover_type;
    s.layout_cover = [] {};
    s.active_cover_holds_cover = [] { return false; };
    s.set_active_cover_type = [](const QString&, const QString&) {};
    s.prepare_multiprint_cover = [](QWidget* existing) {
        note("prepare_multiprint_cover");
        return existing;
    };
    s.setup_image_toolbars = [] {};
    s.start_image_tool = [] { note("start_image_tool"); };
    s.stop_editor_timers = [] {};
    s.current_option_bar = [] { return QRect(); };
    s.start_batch = [] { note("start_batch"); };
    s.print_local_queue = [] { note("print_local_queue"); };
    s.upload_next = [] { note("upload_next"); };
    s.end_access = [] { note("end_access"); };
    s.stop_transfer_timers = [] { note("stop_transfer_timers"); };
    s.show_print_preview = [](QWidget*) { note("show_print_preview"); };
    return s;
}

}  // namespace

MainServices& main_services()
{
    static MainServices services = make_defaults();
    return services;
}
