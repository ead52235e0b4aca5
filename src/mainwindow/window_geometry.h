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

// What a window made smaller leaves the cover area (the child windows'
// area) and the catalogue side pane at least: 200 x 200 pixels, and the
// side pane the width the set-up gives it at least.
constexpr double k_min_cover_width = 3000;
constexpr double k_min_cover_height = 3000;
constexpr double k_min_side_pane_width = 3000;

// The side pane's width once the window has changed its size: room is the
// width the side pane and what lies beside it share (the client area's
// width less the editor's bars and the side pane's splitter), beside the
// width the cover area and the bottom panes need. The side pane gives up
// what they lack, down to its least width; it never grows here, and one
// already narrower (dragged so) stays as it is.
double fit_side_pane_width(double width, double room, double beside);

// What a lower window leaves the bottom pane at most: two fifths of the
// height it shares with the cover area.
constexpr double k_max_bottom_share = 0.4;

// The bottom pane's height once the window has become lower (or has a new
// size before the user saw the panes): room is the height the cover area,
// the bottom pane and its splitter share. At most two fifths of the room,
// and no more than leaves the cover area its least height; at least its own
// least height (one already lower stays as it is), which comes first when
// the room holds not both.
double fit_bottom_height(double height, double room, double splitter);

// The pane sizes as the registry keeps them, and their minimums at start.
struct PaneSizes {
    double logs_left = 0;
    double preview_left = 4000;
    double assets_left = 7000;
    double bottom_height = 2000;
    double dlbar_width = 3000;
};

void apply_pane_minimums(PaneSizes& sizes, bool show_logging, bool show_preview, bool show_assets, double window_width);
