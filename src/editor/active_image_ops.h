#pragma once
// What the tool selection and the option bars ask of the active image
// window. The image windows install these operations; each acts on the
// main window's active image window and does nothing when there is none.
// Operations not installed do nothing either (a program or a test without
// image windows).

#include <QCursor>

#include <functional>

struct ActiveImageOps {
    // The picture area's pointer: the cursor of the tool, or the system
    // arrow for the move tool.
    std::function<void(const QCursor& cursor)> set_pointer;
    // The text box emptied, its measuring label back to "M", and hidden:
    // the pending text is dropped.
    std::function<void()> drop_text;
    // The pending text drawn into the picture.
    std::function<void()> apply_text;
    // The magnifier starts by zooming in.
    std::function<void()> set_zoom_in;
};

// The installed operations; reset_tool_state empties them.
ActiveImageOps& active_image_ops();
