#pragma once
// The main window's View > Multi-Print item as the library's windows read it.

// True when the main window has the item and it is checked.
bool multiprint_checked();
