#pragma once
// The image windows as the editor's commands reach them: the active one (the
// image window of the window area's current child), the one last activated
// or set up, and the way a command puts a picture into a new window.

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>

class frm_img_tool;

// The image window of the window area's current child; nullptr when that
// child is no image window or there is none. The current child stays while
// the main window is inactive.
frm_img_tool* active_image_window();

// The image window last activated or set up; empty once it is gone.
QPointer<frm_img_tool>& current_image_window();

// A picture opened from a file, into a new window as Open in Editor puts
// it: the window shown with the path and 100 % as its caption, the picture
// in, the main window's zoom applied, then set up with the path as title.
// format is the kind of file it was (as picture_file_format names it).
frm_img_tool* open_picture_window(const QImage& picture, const QString& path, const QByteArray& format);

// The pointer of a drawing tool over the view: the option bars' cursor
// picture of the tool (MyCursor), or the tool's own picture before the bars
// are set up.
QCursor view_tool_cursor(int tool);

// The operations the tool palette asks of the active image window (its
// pointer, its text box, the magnifier's direction), installed at start.
void install_image_window_ops();

// The magnifier's and the selection's pointers.
QCursor zoom_in_cursor();
QCursor zoom_out_cursor();
QCursor move_selection_cursor();
