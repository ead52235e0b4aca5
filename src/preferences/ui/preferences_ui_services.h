#pragma once
// Puts the preferences windows behind the main window's Tools and Help
// menus (the preferences provider).
// Called once at start, beside the other parts' services.

void install_preferences_services();
