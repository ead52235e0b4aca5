/*
 * Works out where popups and slider blocks go and what the value labels say, from plain numbers
 * and without keeping state. Both popup functions add up a right edge in pixels, turn it into
 * twips, take off the popup's width and pass the result through one shared clamp.
 */
#include "editor/option_bar_rules.h"

#include "platform/twips.h"

bool pointer_over(const QRect& screen_rect, QPoint pointer)
{
    // QRect::right() is left plus width less one, so the edge is added up by hand: left 10 and
    // width 20 give 30, not 29.
    const int right = screen_rect.left() + screen_rect.width();
    const int bottom = screen_rect.top() + screen_rect.height();
    return !(pointer.x() < screen_rect.left() || pointer.x() > right || pointer.y() < screen_rect.top() ||
             pointer.y() > bottom);
}

namespace {

double clamp_to_left_bar(double left, double left_bar_width)
{
    return left_bar_width - 60 > left ? left_bar_width - 60 : left;
}

}  // namespace

double value_selector_left(int drop_down_left, int drop_down_width, double selector_width, double left_bar_width)
{
    // With left 100 and width 80 the right edge is 196 pixels, 2940 twips; a selector 1500 wide
    // starts at 1440.
    const double left = twips::to_twips(drop_down_left + drop_down_width + 16) - selector_width;
    return clamp_to_left_bar(left, left_bar_width);
}

double font_popup_left(int button_left, int button_width, int bar_left, double popup_width, double left_bar_width)
{
    const double left = twips::to_twips(button_left + button_width + bar_left + 1) - popup_width;
    return clamp_to_left_bar(left, left_bar_width);
}

double selector_block_left(double bar_left, double bar_width, double block_width, const tool_setting& setting)
{
    const double range = static_cast<double>(setting.max) - setting.min;
    // An empty range would divide by zero below.
    if (range <= 0)
        return bar_left;
    return bar_left + (setting.value - setting.min) / range * (bar_width - block_width);
}

QString value_caption(double value, const QString& unit)
{
    return QString::number(setting_whole_value(value)) + unit;
}

QString value_unit(int entry)
{
    switch (entry) {
    case setting_id::airbrush_pressure:
        return QStringLiteral(" % ");
    case setting_id::airbrush_size:
    case setting_id::pen_width:
    case setting_id::rectangle_border:
    case setting_id::ellipse_border:
    case setting_id::text_size:
    case setting_id::eraser_size:
        return QStringLiteral(" pixel ");
    default:
        return {};
    }
}
