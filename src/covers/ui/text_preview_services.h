#pragma once
// What the text cover window, the print preview and the wanted-list print
// give the rest of the program, installed at start after the cover
// windows' services:
//   the text cover's renderer, showing and hiding its window, erasing its
//   drawing, and its background picture (made when the text cover is first
//   shown or printed, not at start); the wanted-list print for the printer
//   dialog; File > Print Preview.

void install_text_preview_services();
