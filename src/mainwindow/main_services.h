#pragma once
// The operations of the neighbouring parts of the program that the main
// window calls: the cover windows and printing, the cover library, the
// preferences and the image editor. Each part installs its own operation at
// start; until it does, the defaults here do the least the main window
// relies on (and note in the test log what they were asked).

#include <QString>

#include <functional>

class QWidget;

struct MainServices {
    // Paper templates, read once at start.
    std::function<void()> load_templates;

    // Catalogue age check at start; may clear startup_done when it starts a
    // catalogue download.
    std::function<void(bool& flag)> check_up2date;

    // Version check at start.
    std::function<void()> check_for_updates;

    // Opens open_path by its ending and clears it.
    std::function<void()> open_file;

    // The Print command; true when a print job was sent to the printer.
    std::function<bool()> start_print;

    // File > New > Case Cover Project.
    std::function<void()> open_cover_window;

    // File > Get Updated List.
    std::function<void()> update_cover_list;

    // Tools > Covers Needed.
    std::function<void()> show_needed_window;

    // Modal windows owned by the main window.
    std::function<void(QWidget* owner)> show_search;
    std::function<void(QWidget* owner)> show_options;
    std::function<void(QWidget* owner)> show_integration;
    std::function<void(QWidget* owner)> show_contents;
    std::function<void(QWidget* owner)> show_about;

    // Closes the image editor's tool windows (the close box road at exit).
    std::function<void()> close_tool_windows;
};

// The services in use; the defaults until a part installs its own.
MainServices& main_services();
