#pragma once
// The kinds of file the program opens, told by the file name's ending alone
// (letter case ignored); widget-free. The one home of these checks for the
// main window's Open and command line and the cover windows' drop and open.

#include <QString>

// A picture the cover windows take: the name ends in .jpg, .jpeg, .gif, .bmp
// or .png. Only endings that every caller took before; .tif and .tiff, and
// whatever other formats the Qt plugins of a machine read, are not pictures
// here.
bool is_picture_file(const QString& path);

// A list of the cover library: a print list (.zpl) or a wanted list (.zcn).
bool is_cover_list_file(const QString& path);
