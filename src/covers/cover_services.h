#pragma once
// What the cover windows and printing use of their neighbours.
//
// The picture paths of the active cover window and the operations that other
// parts own (the library's statistics, the text cover window, the
// wanted-covers window). The title being printed (current_title) and the multi
// modes are the main program's shared state (app/app_state.h). Each operation has a default that
// does the least the cover code relies on; the owning part installs its
// own at start.

#include "app/provider.h"

#include <QString>

#include <cstdint>

// The image files shown by the active cover window's left (or full) and
// right pictures.
extern QString left_image_path;
extern QString right_image_path;
// True while the wanted list is being printed (portrait paper).
extern bool printing_list;

// What printing uses of the cover library: its statistics and the wanted-
// covers window. The library installs its own at start.
class CoverLibraryServices {
public:
    virtual ~CoverLibraryServices() = default;

    // Counts one statistics event ("sent_to_printer" for a printed copy).
    // Default: adds 1 to the pending and the total counter of the key
    // (settings.h), sends nothing.
    virtual void count_stat_event(const QString& key);

    // Sets the text of panel 1 of the wanted-covers window's status bar.
    // Default (no such window yet): nothing.
    virtual void set_needed_status_text(const QString& text) {}
};

inline CoverLibraryServices& cover_library_services()
{
    return Provider<CoverLibraryServices>::get();
}

// What the covers library uses of the cover windows: the text cover window
// and the printer dialog's wanted-list print. The cover windows install
// their own at start.
class CoverServices {
public:
    virtual ~CoverServices() = default;

    // The text cover: its renderer (true when it drew, or had nothing to
    // draw), and showing or hiding its window. Defaults: nothing.
    virtual bool render_text_cover() { return true; }
    virtual void show_text_cover(bool visible) {}

    // Erases what was drawn on the text cover's picture box (its background
    // picture stays). Default: nothing.
    virtual void erase_text_cover() {}

    // Prints the wanted list (print_text) on the chosen printer: the printer
    // dialog's Print button while printing_list is set. Default: nothing.
    virtual void print_wanted_list() {}
};

// The services in use; the defaults until a part installs its own.
inline CoverServices& cover_services()
{
    return Provider<CoverServices>::get();
}

// Shorthands for the calls the cover code makes: a statistics event, and
// the text of panel 1 of the main window's status bar (through its host).
void count_stat_event(const QString& key);
void set_status_text(const QString& text);
