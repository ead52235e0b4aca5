#pragma once
// The icons of the program's windows, under the numbers of the classic
// program's icon resources. Each is drawn by us as an SVG (data/icons) and
// compiled in at the sizes of the desktop's icon theme.

#include <QIcon>

namespace icon_resource {
constexpr int program = 1000;       // the main window and the printer dialog
constexpr int cover = 1022;         // a cover window
constexpr int text_cover = 1108;    // the text cover window
constexpr int image_window = 1008;  // an image window of the editor
}  // namespace icon_resource

// The icon with every size compiled in; an empty icon for a number that
// names none of them.
QIcon resource_icon(int id);

// Whether the pictures of icon id have been read in this process (they are
// read once, at the first use that draws them or hands them to the window
// system, or by read_icon_ahead).
bool icon_pictures_read(int id);

// Reads the pictures of icon id on the calling thread, so that the first
// use of resource_icon(id) on the GUI thread finds them read; safe on any
// thread while the application object lives.
void read_icon_ahead(int id);
