#pragma once
// The main window's other layout rules as pure functions in twips: the
// catalogue side pane, the preview of one image, the window's own resize
// handling and the minimums of the pane sizes restored at start.
// Widget-free; the window applies the results at 15 twips per pixel.

#include "mainwindow/bottom_panes.h"

#include <optional>

// The catalogue side pane `picDLBar` and the controls whose places its
// resize handling changes, at their design places.
struct SidePane {
    double width = 4290;
    double height = 6720;
    double control_width = 4000;               // cmb_type, cmb_letter, lst_covers, lbl_count, lbl_covertype,
                                               // File1, Drive1, Dir1, txt_search, cmd_download
    double line_x2 = 4200;                     // right end of the separator Line1
    TwipsRect covers{120, 1800, 4005, 4215};   // lst_covers
    TwipsRect folders{120, 1800, 4000, 1890};  // Dir1
    TwipsRect files{120, 3840, 4000, 2235};    // File1
    TwipsRect download{120, 6120, 4005, 255};  // cmd_download
};

// The side pane's resize handling for its outer size W x H. Each assignment
// stands alone; a size that would be negative is skipped.
void lay_out_side_pane(SidePane& pane, double width, double height);

// The preview of an image image_width x image_height pixels in the preview
// box: the box keeps the dimension in which it spans the pane, takes the
// image's proportions, and is centred in the pane (not clamped). Nothing
// when a dimension it divides by is zero.
std::optional<TwipsRect> preview_box_for_image(const TwipsRect& box, double pane_width, double pane_height,
                                               int image_width, int image_height);

// The main window's resize handling.
// The left (pixels) of the coordinates box in the top bar: at the bar's
// right end, or right behind the current tool's option bar when that reaches
// further. Rounded half to even.
int coords_box_left(double top_bar_inner_width, double coords_box_width, std::optional<double> option_bar_right);

// A window of exactly 1680 twips wide or 405 high is given 9000 or 8000.
double reset_window_width(double width);
double reset_window_height(double height);

// Width of the status bar's first panel for a window width; none (the panel
// keeps its width) when it would be negative.
std::optional<double> status_panel_width(double window_width);

// The pane sizes as the registry keeps them, and their minimums at start.
struct PaneSizes {
    double logs_left = 0;
    double preview_left = 4000;
    double assets_left = 7000;
    double bottom_height = 2000;
    double dlbar_width = 3000;
};

void apply_pane_minimums(PaneSizes& sizes, bool show_logging, bool show_preview, bool show_assets, double window_width);
