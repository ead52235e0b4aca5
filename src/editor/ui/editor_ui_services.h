#pragma once
// The image editor's windows plug into the main window: its provider (tool
// bars, image-tool mode, tool windows) replaces the defaults of a program
// without the editor. Called once at start, after the cover services.

void install_editor_services();
