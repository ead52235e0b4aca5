#pragma once
// What the image editor offers the main window: its part of the set-up and
// of the work modes, its tool windows and the current tool's option bar.
// The defaults are those of a program without the editor: nothing to set
// up, no tool bar, nothing to start or open. The editor installs its
// provider at start.

#include "app/provider.h"

#include <QRect>
#include <QString>

class EditorProvider {
public:
    virtual ~EditorProvider() = default;

    // The editor's tool bars and popups, made at the set-up.
    virtual void setup_image_toolbars();

    // View > Image Tool's switch-on: tool 0, shape style 0, pen type 0, the
    // editor timers on.
    virtual void start_image_tool() {}

    // The editor's timers off (leaving image work).
    virtual void stop_editor_timers();

    // Closes the editor's tool windows (the close box road at exit).
    virtual void close_tool_windows();

    // The current drawing tool's option bar in the top bar, in pixels; an
    // empty rectangle when there is none.
    virtual QRect current_option_bar();

    // The File menu's picture commands: Open in Editor, Open from URL,
    // New > Cover in ImgTool, the scanner's source and scan, and Export
    // Cover. Without the editor each does nothing.
    virtual void open_in_editor() {}
    virtual void open_from_url() {}
    virtual void new_image() {}
    virtual void select_scan_source() {}
    virtual void acquire_scan() {}
    virtual void export_cover() {}
    // Save (save_as false) or Save As of the active image window.
    virtual void save_image(bool save_as) {}

    // The colour pane: its red, green and blue bars brought in line with
    // the selected colour, and the swatch grid filled from a file of the
    // "swatches" folder (a failure is logged, never thrown). Without the
    // editor's windows only the pane's state (editor/color_pane.h) follows.
    virtual void set_color_bars();
    virtual void load_swatches(const QString& file_name);
};

inline EditorProvider& editor_provider()
{
    return Provider<EditorProvider>::get();
}
