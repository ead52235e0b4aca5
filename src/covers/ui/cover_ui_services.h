#pragma once
// What the cover windows and printing give the main window, installed at
// start (start_program) as the cover provider:
//   load_templates, open_cover_window, the cover type (clear_mode_menus,
//   check_mode_menu, apply_cover_type, layout_cover), the active cover's
//   questions and writes, Multi-Print's hidden cover window, the Print
//   command, the least file opening for pictures; and it connects the
//   Cover Templates commands, File > Page Setup and the Format menu's cut-
//   and fold-line switches.
// It adds the scripted test mode's commands of cover_verbs.h.

#include <QString>
#include <QStringList>

// Installs the services and connects the main window's Format menu.
void install_cover_services();

// Opens open_path by its ending and empties it: a picture (".jpg", ".jpeg",
// ".gif", ".bmp", ".png": app/picture_files.h) goes into the active
// cover window, a new one being opened when none is; a window without a
// title takes the file's name as its title and gets its row in the assets
// list (so the Print command finds it); print and wanted lists
// (".zpl", ".zcn") are the cover library's; any other ending shows text
// 21088.
void open_file_least();

// Loads an image file into the active cover window by its arrangement:
// one picture into img_full (left_image_path), two pictures into img_left
// or img_right by import_ (left_image_path or right_image_path), the holder
// then shown. A file that gives no picture changes nothing.
void load_cover_image(const QString& path);
