#pragma once
// The operations of the neighbouring parts of the program that the main
// window calls: the cover windows and printing, the cover library, the
// preferences and the image editor. Each part installs its own operation at
// start; until it does, the defaults here do the least the main window
// relies on (and note in the test log what they were asked).

#include <QRect>
#include <QString>
#include <QStringList>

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

    // ---- The catalogue side pane, the work modes and the set-up ----

    // Reloads the catalogue titles of a media type and lists the section of
    // Cover_Segment; false when the list could not be built.
    std::function<bool(const QString& media_type)> load_cover_list;

    // Lists the section of Cover_Segment and writes the count label.
    std::function<void(const QString& media_type)> show_cover_section;

    // The side pane's Download button (and the two double-clicks).
    std::function<void()> do_download;

    // The Cover Templates menu and the cover type: unchecks every item and
    // empties Case_Type; checks the items of Mode and Case_Type; lays the
    // active cover window out for Mode (unless cover_click) and logs it;
    // lays the active cover window out.
    std::function<void()> clear_mode_menus;
    std::function<void()> check_mode_menu;
    std::function<void()> apply_cover_type;
    std::function<void()> layout_cover;

    // The active cover window: whether its full image, or both its side
    // images, hold a picture (false with no cover window); and the writes
    // of its last_mode and cover_type by the media-type switch.
    std::function<bool()> active_cover_holds_cover;
    std::function<void(const QString& last_mode, const QString& cover_type)> set_active_cover_type;

    // Multi-Print's hidden cover window: existing when it still lives, else
    // a new cover window; made the active cover, caption prefix
    // "Muliti-Print", images emptied, cover_type Download_Mode, Template_Type
    // the checked template, hidden. Returns the window (nullptr: none).
    std::function<QWidget*(QWidget* existing)> prepare_multiprint_cover;

    // The image editor's part of the set-up and of the modes: its tool bars
    // and popups; View > Image Tool's switch-on (tool 0, shape style 0, pen
    // type 0, the editor timers); the main window's editor timers off.
    std::function<void()> setup_image_toolbars;
    std::function<void()> start_image_tool;
    std::function<void()> stop_editor_timers;

    // The current drawing tool's option bar in the top bar, in pixels; an
    // empty rectangle when there is none.
    std::function<QRect()> current_option_bar;

    // ---- The cover library's batch jobs, started by the print command ----
    // start_batch: the queued Multi-Download, Multi-Upload or download-and-
    // print job from queue row 1; print_local_queue: Multi-Print of local
    // files; upload_next: the upload of queue row batch_index; end_access:
    // ends every running transfer program; stop_transfer_timers: the
    // transfer poll (tmr_download) and the batch pace (tmr_pause) off.
    std::function<void()> start_batch;
    std::function<void()> print_local_queue;
    std::function<void()> upload_next;
    std::function<void()> end_access;
    std::function<void()> stop_transfer_timers;

    // File > Print Preview: the preview of the current cover type, shown
    // modally over owner.
    std::function<void(QWidget* owner)> show_print_preview;
};

// The services in use; the defaults until a part installs its own.
MainServices& main_services();
