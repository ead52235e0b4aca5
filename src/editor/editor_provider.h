#pragma once
// What the image editor offers the main window: its part of the set-up and
// of the work modes, its tool windows and the current tool's option bar.
// The defaults are those of a program without the editor: nothing to set
// up, no tool bar, and a note in the test log when the image tool is asked
// to start. The editor installs its provider at start.

#include "app/provider.h"

#include <QRect>

class EditorProvider {
public:
    virtual ~EditorProvider() = default;

    // The editor's tool bars and popups, made at the set-up.
    virtual void setup_image_toolbars();

    // View > Image Tool's switch-on: tool 0, shape style 0, pen type 0, the
    // editor timers on.
    virtual void start_image_tool();

    // The editor's timers off (leaving image work).
    virtual void stop_editor_timers();

    // Closes the editor's tool windows (the close box road at exit).
    virtual void close_tool_windows();

    // The current drawing tool's option bar in the top bar, in pixels; an
    // empty rectangle when there is none.
    virtual QRect current_option_bar();
};

inline EditorProvider& editor_provider()
{
    return Provider<EditorProvider>::get();
}
