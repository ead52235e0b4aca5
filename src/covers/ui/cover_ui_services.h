#pragma once
// What the cover windows and printing give the main window, installed at
// start (start_program) as the cover provider:
//   load_templates, open_cover_window, the cover type (clear_mode_menus,
//   check_mode_menu, apply_cover_type, layout_cover), the active cover's
//   questions and writes, Multi-Print's hidden cover window, the Print
//   command; and it connects the Cover Templates commands, File > Page
//   Setup and the Format menu's cut- and fold-line switches. Files reach
//   the cover windows through the cover library (library/ui/open_files.h).

// Installs the services and connects the main window's Format menu.
void install_cover_services();
