#pragma once
// The commands of the main window's Cover Templates menu on the cover
// windows (the commands themselves as data: covers/cover_type_commands.h).

#include "covers/cover_types.h"

class CoverState;

// Runs the command of an item, one step after the other: the
// printer dialog unloaded (its lists are built afresh at the next use);
// for the DVD full cover, disc label and jewel case the media-type box set
// to DVD, CD or VCD (its change handling runs when that changes the
// selection) and the active window given that media type and the
// case-template code; every mark off and Case_Type emptied; Mode and
// Case_Type of the command; its item marked; the type applied to the active
// window; the paper class of the command. Items without a command do
// nothing.
void run_cover_type_command(CoverMenuItem item);

// Connects the main window's Cover Templates items to their commands.
void connect_cover_templates_menu();

// The menu's check marks show cover's layout (its type and, for the DVD
// full cover, its case size); without a window, Mode and Case_Type. A
// layout that is no cover type shows no mark.
void mark_cover_type(const CoverState* cover);
