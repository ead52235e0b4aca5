#pragma once
// Bringing the active cover window to the current cover type (Mode and
// Case_Type): switch_cover_window, the layout of the type
// (arrange_cover_window), show_cover_images.
//
// The cover-type switch in its least form: the window's own state and
// pictures. The rest of emptying a window for the multi jobs (queues,
// timers, transfer values) belongs to the cover library and the multi job
// window.

// Runs switch_cover_window, arrange_cover_window and show_cover_images.
void layout_cover();

// Sets last_mode, switch_, import_ and the Reverse button for Mode, emptying
// the window where the type's pictures do not carry over.
void switch_cover_window();

// Shows the pictures of the window's arrangement whose image paths are set
// and hides the others.
void show_cover_images();

// last_type of the active window from its last_mode.
void update_last_type();

// Empties the active window: image paths, pictures (hidden), import_ 1,
// the text cover window hidden, the status text emptied.
void clear_cover();
