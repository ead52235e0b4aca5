#pragma once
// The commands of the Filter and Image menus on the active image window,
// and their menu items connected. A command finds no image window, or one
// without a picture, and changes nothing.

// Connects every item of the Filter and Image menus (the arrays element by
// element) to the commands below.
void connect_image_menus();

// ---- Filter menu: the arrays receive the item's index ----
void filter_blur(int index);
void filter_despeckle();
void filter_edge_detection(int index);
void filter_gamma(int index);
void filter_intensify(int index);
void filter_sharpen(int index);
void filter_soften(int index);
void filter_unsharp_mask(int index);
// These three ask for their values in the parameter dialog first.
void filter_auto_brightness();
void filter_emboss();
void filter_red_eye();

// ---- Image menu ----
void image_brightness();
void image_colorize();
void image_resize();
void image_canvas();
void image_rotate();
void image_border();
