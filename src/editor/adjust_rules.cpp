/*
 * Plain arithmetic with no stored state: free space in twips becomes a preview side in pixels,
 * that side becomes the reduced copy's size, and a pixel size becomes a place in twips again.
 */
#include "editor/adjust_rules.h"

#include "app/value_convert.h"
#include "platform/twips.h"

#include <algorithm>

namespace adjust_rules {

QString slider_caption(const QString& prefix, int value)
{
    return prefix + QString::number(value);
}

int brightness_preview_side(int inner_width, int slider_right, int realtime_top)
{
    // With 3000 twips free, 200 pixels less 8 give 192.
    const int across = convert::rounded(twips::to_pixels(inner_width - slider_right) - 8);
    const int above = convert::rounded(twips::to_pixels(realtime_top) - 16);
    return std::min(across, above);
}

int colorize_preview_side(int inner_height, int slider_bottom)
{
    return convert::rounded(twips::to_pixels(inner_height - slider_bottom) - 16);
}

QSize preview_resize_arguments(QSize picture, int side)
{
    if (picture.width() >= picture.height() || picture.height() <= 0)
        return {side, 0};
    // A 300 x 600 picture with side 200 gives 100 x 200. The minimum of 1 matters for very narrow
    // pictures, since a 0 asks the resize to work out that dimension itself.
    const double width = static_cast<double>(picture.width()) * side / picture.height();
    return {std::max(1, convert::rounded(width)), side};
}

QPoint centred_place(QSize size_px, int left, int right, int top, int bottom)
{
    const int width = static_cast<int>(twips::to_twips(size_px.width()));
    const int height = static_cast<int>(twips::to_twips(size_px.height()));
    // A 100 pixel box is 1500 twips, so between 0 and 3000 it starts at 750.
    return {left + (right - left - width) / 2, top + (bottom - top - height) / 2};
}

bool brightness_previews(bool dragging, bool delayed, bool real_time)
{
    return dragging ? real_time : (delayed || real_time);
}

bool colorize_previews(bool dragging, bool real_time)
{
    return !dragging || real_time;
}

}  // namespace adjust_rules
