#include "editor/ui/image_commands.h"

// The Filter menu's commands and Resize Canvas: filled in next.

void filter_blur(int /*index*/) {}
void filter_despeckle() {}
void filter_edge_detection(int /*index*/) {}
void filter_gamma(int /*index*/) {}
void filter_intensify(int /*index*/) {}
void filter_sharpen(int /*index*/) {}
void filter_soften(int /*index*/) {}
void filter_unsharp_mask(int /*index*/) {}
void filter_auto_brightness() {}
void filter_emboss() {}
void filter_red_eye() {}
void image_canvas() {}
