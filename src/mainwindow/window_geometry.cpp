/*
 * Computes sizes and places from plain numbers, without touching a widget. Most functions return a
 * value and keep no state; laying out the side pane and raising the restored sizes change the
 * struct they are given. Where a size would be negative or a divisor zero, the old value stays or
 * the result is empty, and the caller has to keep what it has.
 */
#include "mainwindow/window_geometry.h"

#include "app/value_convert.h"

#include <algorithm>

void lay_out_side_pane(SidePane& pane, double width, double height)
{
    pane.width = width;
    pane.height = height;
    if (width - 300 >= 0)
        pane.control_width = width - 300;
    pane.line_x2 = width;
    pane.download.top = height - 375;
    if (height - 2400 >= 0)
        pane.covers.height = height - 2400;
    // The order matters: the files list hangs below the folders list, so the folders' height is
    // settled first. At the design places and height 6720, folders get (6720 - 1800 - 240) * 0.35
    // = 1638, files start at 3558 and get 6345 - 3558 - 120 = 2667.
    const double folders_height = (height - pane.folders.top - 240) * 0.35;
    if (folders_height >= 0)
        pane.folders.height = folders_height;
    pane.files.top = pane.folders.top + pane.folders.height + 120;
    const double files_height = pane.download.top - pane.files.top - 120;
    if (files_height >= 0)
        pane.files.height = files_height;
}

std::optional<TwipsRect> preview_box_for_image(const TwipsRect& box, double pane_width, double pane_height,
                                               int image_width, int image_height)
{
    TwipsRect out = box;
    if (out.height == pane_height) {
        if (image_height == 0)
            return std::nullopt;
        // The product is a double, so the division keeps its fraction: height 3000 with a 200 x
        // 100 image gives width 6000.
        out.width = out.height * image_width / image_height;
    } else {
        if (image_width == 0)
            return std::nullopt;
        out.height = out.width * image_height / image_width;
    }
    out.left = pane_width / 2 - out.width / 2;
    out.top = pane_height / 2 - out.height / 2;
    return out;
}

int coords_box_left(double top_bar_inner_width, double coords_box_width, std::optional<double> option_bar_right)
{
    double x = convert::round_half_even(top_bar_inner_width - coords_box_width);
    if (option_bar_right && *option_bar_right > x)
        x = convert::round_half_even(*option_bar_right);
    return static_cast<int>(x);
}

double reset_window_width(double width)
{
    return width == 1680 ? 9000 : width;
}

double reset_window_height(double height)
{
    return height == 405 ? 8000 : height;
}

std::optional<double> status_panel_width(double window_width)
{
    const double w = window_width - 3000;
    if (w < 0)
        return std::nullopt;
    return w;
}

void apply_pane_minimums(PaneSizes& sizes, bool show_logging, bool show_preview, bool show_assets, double window_width)
{
    if (sizes.dlbar_width < 3000)
        sizes.dlbar_width = 3000;
    // A pane counts by its settings flag here, whatever shows at the moment.
    if (!(show_logging || show_preview || show_assets))
        return;
    // A height from 500 up is kept as restored, even below 2010.
    if (sizes.bottom_height < 500)
        sizes.bottom_height = 2010;
    if (show_logging && show_preview && sizes.preview_left < 1000)
        sizes.preview_left = window_width * 0.4;
    if (show_assets && (show_logging || show_preview) && sizes.assets_left < 1000)
        sizes.assets_left = window_width * 0.6;
}

double fit_side_pane_width(double width, double room, double beside)
{
    // With width 5000 and room 9000, beside 5000 gives 4000 and beside 8000 gives the least width
    // 3000; a width of 2500 stays in both cases.
    const double wanted = room - beside;
    if (wanted >= width)
        return width;
    return std::min(width, std::max(wanted, k_min_side_pane_width));
}

double fit_bottom_height(double height, double room, double splitter)
{
    double h = std::min(height, room * k_max_bottom_share);
    h = std::min(h, room - splitter - k_min_cover_height);
    return std::max(h, std::min(height, BottomPanes::min_height));
}
