#pragma once
// What the text cover window, the print preview and the wanted-list print
// give the rest of the program, installed at start after the cover
// windows' services:
//   the text cover's renderer, showing and hiding its window, erasing its
//   drawing, and its background picture (made when the text cover is first
//   shown or printed, not at start); the wanted-list print for the printer
//   dialog; File > Print Preview.
// In the scripted test mode it adds the commands
//   do: cover-type MODE         sets the cover type Mode and lays the active
//                               cover window out for it
//   do: text-title TITLE        types TITLE into the text cover window's
//                               title box and presses "Add Text"
//   do: grab-text-cover FILE    saves a picture of the text cover window
//   do: preview FILE            opens File > Print Preview, logs
//                               "preview: papers=A|B selected=NAME box=WxH
//                               locked=0", saves a picture of the window
//                               and closes it

void install_text_preview_services();
