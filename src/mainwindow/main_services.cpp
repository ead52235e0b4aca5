#include "mainwindow/main_services.h"

#include "app/app_state.h"
#include "app/language.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <QStringList>

namespace {

// Until the cover library opens files itself: the endings it will handle are
// accepted (and noted), any other ending gets its message.
void default_open_file()
{
    const QString ending = open_path.right(4).toLower();
    static const QStringList handled = {".zpl", ".zcn", ".jpg", ".gif", ".bmp", ".png", "jpeg", ".tif", "tiff"};
    if (!handled.contains(ending)) {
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
    return s;
}

}  // namespace

MainServices& main_services()
{
    static MainServices services = make_defaults();
    return services;
}
