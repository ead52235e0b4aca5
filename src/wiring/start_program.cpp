#include "wiring/start_program.h"

#include "app/installation_check.h"
#include "app/log.h"
#include "app/mod_fileio.h"
#include "app/registry_check.h"
#include "app/single_instance.h"
#include "covers/ui/cover_ui_services.h"
#include "editor/ui/editor_ui_services.h"
#include "library/ui/library_ui_services.h"
#include "mainwindow/frm_language.h"
#include "mainwindow/frm_main.h"
#include "platform/desktop_mirror.h"
#include "platform/folders.h"
#include "platform/gui/gui_seams.h"
#include "platform/gui/picture_codecs.h"
#include "platform/gui/window_icons.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"
#include "preferences/file_types.h"
#include "preferences/mod_shell.h"
#include "preferences/ui/preferences_ui_services.h"
#include "wiring/start_warmup.h"

#include <QApplication>
#include <QStringList>

#include <future>
#include <memory>

QString common_files_path;

namespace {

// Every window without an icon of its own (dialogs, message boxes) shows
// the program's. It is given once the main window is on the screen, or to
// the message of a start that ends before: a window created with it has its
// pictures converted for the window system at every size, which took the
// main window's creation longer than all the rest of it.
void give_program_icon()
{
    QApplication::setWindowIcon(resource_icon(icon_resource::program));
}

}  // namespace

bool start_program(const QString& command_line, const StartChoices& choices)
{
    // Held for the life of the process.
    static std::unique_ptr<SingleInstance> instance;
    instance = std::make_unique<SingleInstance>("jacketeer", folders::app_path());
    if (!instance->acquired()) {
        // Said, never a silent end: the user started the program and sees
        // nothing else of this start.
        install_gui_seams();
        give_program_icon();
        const bool running = instance->state() == SingleInstance::State::running;
        const QString text = running ? QStringLiteral("Jacketeer is already running.")
                                     : QStringLiteral("Jacketeer cannot make sure that it runs only once: %1.\n\n"
                                                      "Jacketeer closes now and has changed nothing.")
                                           .arg(instance->problem());
        add_log(running ? QStringLiteral("Another Jacketeer is running: this start ends")
                        : QStringLiteral("No lock for a single instance: ") + instance->problem(),
                0);
        prompter().message(text, PromptButtons::ok, running ? PromptIcon::information : PromptIcon::critical);
        return false;
    }

    common_files_path = get_special_folder(43);
    if (common_files_path.isEmpty())
        common_files_path = folders::default_common_files_path();

    install_gui_seams();
    // Before any step touches the registry: a store that cannot be used ends
    // the program here, with a message and nothing written. The store is
    // opened and checked on a thread of its own while the main window is
    // built, which reads and writes no registry value; the window is shown
    // only once the store has been found usable.
    std::future<QString> store_problem =
        std::async(std::launch::async, [] { return registry_store_problem(QStringLiteral("Jacketeer")); });
    // The menus, the side pane and the bottom panes are built once the
    // window is on the screen.
    auto window = std::make_unique<frm_main>(nullptr, frm_main::Build::first_paint);
    if (const QString problem = store_problem.get(); !problem.isEmpty()) {
        window.reset();
        give_program_icon();
        prompter().message(problem, PromptButtons::ok, PromptIcon::critical);
        return false;
    }
    // The rest of the window is the first to lay out text.
    window->set_before_complete_build(FontConfigAhead::wait_for_live);
    if (choices.trace_to_test_log) {
        window->set_first_painted([] { test_mode::log(QStringLiteral("painted"), QStringLiteral("frm_main")); });
        set_picture_buffer_watch([](QSize size) {
            test_mode::log(QStringLiteral("picture buffer"),
                           QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
        });
    }
    main_window = window.release();
    if (choices.language_window)
        install_language_chooser();
    set_shell_integration_step(apply_default_file_types);
    set_after_settings_step(apply_image_types_after_settings);
    // The desktop's files follow every registration of the file types.
    desktop_mirror::set_log_sink([](const QString& text) { add_log(text, 1); });
    set_registration_listener(desktop_mirror::rewrite);

    // The parts' services hook into the menus, which the window builds once
    // it is on the screen: they are installed then, before the splash.
    main_window->Load(command_line, [] {
        install_cover_services();
        install_editor_services();
        install_library_services();
        install_preferences_services();
        install_gui_seams(main_window);
        give_program_icon();
    });
    return true;
}

QString command_line_text(const QStringList& arguments)
{
    return arguments.mid(1).join(' ');
}
