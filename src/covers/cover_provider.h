#pragma once
// What the cover windows and printing offer the main window and the other
// parts. The defaults do the rules that need no cover window (templates,
// the Cover Templates menu, the cover type's log line) through the covers
// library itself; what needs a window does nothing until the cover windows
// install their provider at start.

#include "app/provider.h"

#include <QString>

class QWidget;

class CoverProvider {
public:
    virtual ~CoverProvider() = default;

    // Paper templates, read once at start.
    virtual void load_templates();

    // File > New > Case Cover Project.
    virtual void open_cover_window() {}

    // The Print command; true when a print job was sent to the printer.
    virtual bool start_print() { return false; }

    // File > Print Preview over owner.
    virtual void show_print_preview(QWidget* owner) {}

    // The Cover Templates menu and the cover type (cover_type_commands.h):
    // every check mark off and Case_Type emptied; the marks of Mode and
    // Case_Type; the active window laid out for Mode unless cover_click, and
    // the type logged once the start-up is done.
    virtual void clear_mode_menus();
    virtual void check_mode_menu();
    virtual void apply_cover_type();

    // Brings the active cover window to Mode. Default (no windows): nothing.
    virtual void layout_cover();

    // The cover windows open on the screen (Multi-Print's hidden one not
    // counted). Default (no windows): 0.
    virtual int open_cover_windows();

    // Whether any image of the active cover window holds a picture (one
    // disc label of a sheet counts); false with no cover window.
    virtual bool active_cover_holds_cover();

    // The media-type switch writes the active cover window's last_mode and
    // cover_type.
    virtual void set_active_cover_type(const QString& last_mode, const QString& cover_type);

    // Multi-Print's hidden cover window: existing when it still lives, else
    // a new one; made the active cover, caption prefix "Muliti-Print",
    // images emptied, cover_type Download_Mode, Template_Type the checked
    // template, hidden. Answers the window (nullptr: none).
    virtual QWidget* prepare_multiprint_cover(QWidget* existing) { return existing; }
};

inline CoverProvider& cover_provider()
{
    return Provider<CoverProvider>::get();
}
