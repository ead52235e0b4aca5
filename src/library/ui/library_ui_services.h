#pragma once
// Installs the cover library's providers over the main window and the cover
// windows: the catalogue update and its start-up age check, the Download
// button and its poll, the file opener. Runs after the cover windows have
// installed theirs.

void install_library_services();
