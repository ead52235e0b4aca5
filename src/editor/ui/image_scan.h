#pragma once
// The File menu's Import commands: choosing the scanner and scanning into
// new image windows, through the scanner seam (platform/scan/twain.h).

#include <QString>

// File > Import > Select Twain Source: lists the devices in a chooser and
// keeps the one chosen under the user's "Scanner" registry key. Without a
// device: "No scanner available".
void select_scan_source();

// File > Import > Acquire Twain Image: scans with the kept device (none
// kept: the first one) beside the window, the main window taking no input
// meanwhile, and opens each picture in a window of its own (caption
// "Untitled", no title, maximised while image windows are). Without a
// device "No scanner available"; a failure shows its reason. Pictures that
// came before a failure stay open.
void acquire_scan();

// The device Select Twain Source kept; empty when none.
QString chosen_scan_device();
