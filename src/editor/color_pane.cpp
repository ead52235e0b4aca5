/*
 * Keeps the working colours, the bars, the blend boxes and the gradient ramp in step. Normally
 * set_color_bars derives the numbers, thumbs and bar ramps from the selected entry of sel_color;
 * during a drag it runs the other way, from the thumbs to the colour. It touches only the selected
 * box and not the gradient, so restore and set_box_color also call blends_follow_boxes and
 * draw_gradient_bar. The free functions reach one shared pane, made on first use.
 */
#include "editor/color_pane.h"

#include "app/log.h"
#include "editor/color_maths.h"
#include "platform/folders.h"

#include <memory>

namespace geo = color_pane_geometry;

namespace {

std::unique_ptr<ColorPane> g_pane;

}  // namespace

ColorPane::ColorPane()
{
    sel_color = {color_value::black, color_value::white};
    // The bar ramps and the blend boxes stay empty until set_color_bars first runs.
    thumb_left.fill(geo::bar_left);
    lbl_color.fill(QStringLiteral("0"));
    // The editor's set-up starts the gradient box from black to white.
    draw_gradient_bar();
}

void ColorPane::set_color_bars()
{
    const int box = selected_color_box;
    if (!slider_dragging) {
        const color_value::Components c = color_value::clamped(sel_color[static_cast<std::size_t>(box)]);
        const std::array<int, 3> values = {c.red, c.green, c.blue};
        for (std::size_t i = 0; i < 3; ++i) {
            lbl_color[i] = QString::number(values[i]);
            thumb_left[i] = color_bars::thumb_left(values[i], geo::bar_left, geo::bar_width, geo::thumb_width);
        }
    } else {
        // All three thumbs are read, not just the one that moved, and their lefts are not placed
        // anew, so the drag keeps its own position. A left of 58 reads as 128.
        for (std::size_t i = 0; i < 3; ++i)
            lbl_color[i] =
                QString::number(color_bars::value_at(thumb_left[i], geo::bar_left, geo::bar_width, geo::thumb_width));
    }
    // Both branches leave their result in the labels, so the colour is rebuilt from that text. A
    // selected colour of -1 is thereby stored back as 0.
    const int r = lbl_color[0].toShort();
    const int g = lbl_color[1].toShort();
    const int b = lbl_color[2].toShort();
    const std::int32_t colour = color_value::build(r, g, b);
    blend[static_cast<std::size_t>(box)] = colour;
    sel_color[static_cast<std::size_t>(box)] = colour;
    using color_value::build;
    // Each ramp runs its own component from 0 to 255 and holds the other two, so a change to one
    // component alters the other two ramps.
    bar_columns[0] = color_ramp_columns(build(0, g, b), build(255, g, b), geo::bar_inner_width);
    bar_columns[1] = color_ramp_columns(build(r, 0, b), build(r, 255, b), geo::bar_inner_width);
    bar_columns[2] = color_ramp_columns(build(r, g, 0), build(r, g, 255), geo::bar_inner_width);
}

void ColorPane::draw_gradient_bar()
{
    gradient_columns = color_ramp_columns(sel_color[0], sel_color[1], geo::gradient_inner_width);
}

void ColorPane::thumb_down(double x)
{
    slider_down_x = round_even(x);
    slider_dragging = true;
}

void ColorPane::thumb_move(int index, double x)
{
    if (!slider_dragging || index < 0 || index > 2)
        return;
    double& left = thumb_left[static_cast<std::size_t>(index)];
    left = color_bars::dragged_left(left, x, slider_down_x, geo::bar_left, geo::bar_width, geo::thumb_width);
    set_color_bars();
}

void ColorPane::thumb_up()
{
    slider_dragging = false;
    // Moves change sel_color without redrawing the gradient, so it catches up here.
    draw_gradient_bar();
}

void ColorPane::blend_click(int index)
{
    if (index < 0 || index > 1)
        return;
    selected_color_box = static_cast<std::int16_t>(index);
    set_color_bars();
}

void ColorPane::restore()
{
    sel_color = {color_value::black, color_value::build(255, 255, 255)};
    blends_follow_boxes();
    // Must come before set_color_bars, which works on the selected box.
    selected_color_box = 0;
    set_color_bars();
    draw_gradient_bar();
}

void ColorPane::gradient_press(bool left_button, std::int32_t pixel)
{
    // The bars and blend boxes keep their earlier colour until set_color_bars next runs.
    sel_color[left_button ? 0 : 1] = pixel;
    draw_gradient_bar();
}

void ColorPane::swatch_click(int index)
{
    if (index < 0 || index >= swatches.size())
        return;
    set_box_color(selected_color_box, swatches[index].value);
}

void ColorPane::set_box_color(int box, std::int32_t value)
{
    if (box < 0 || box > 1)
        return;
    sel_color[static_cast<std::size_t>(box)] = value;
    // box need not be the selected one, and set_color_bars would update only the selected blend.
    blends_follow_boxes();
    set_color_bars();
    draw_gradient_bar();
}

void ColorPane::blends_follow_boxes()
{
    blend[0] = sel_color[0];
    blend[1] = sel_color[1];
}

bool ColorPane::load_swatches(const QString& file_name)
{
    const QString shown = folders::app_path() + QStringLiteral("/swatches/") + file_name;
    const std::optional<SwatchText> read = read_swatch_file(file_name);
    if (!read) {
        add_log(QStringLiteral("Could not read the swatch file \"") + shown + QLatin1Char('"'), 0);
        return false;
    }
    // Replaced only after a successful read, so an unreadable file leaves the current list as it
    // was.
    swatches = read->swatches;
    if (read->bad_line != 0) {
        add_log(QStringLiteral("The swatch file \"") + shown + QStringLiteral("\" stops at line ") +
                    QString::number(read->bad_line) + QStringLiteral(": not a colour, a blank and a name"),
                0);
        return false;
    }
    return true;
}

ColorPane& color_pane()
{
    if (!g_pane)
        g_pane = std::make_unique<ColorPane>();
    return *g_pane;
}

void reset_color_pane()
{
    // References obtained from color_pane() end here; the next call builds a new pane.
    g_pane.reset();
}

std::int32_t foreground()
{
    return color_pane().foreground();
}

std::int32_t background()
{
    return color_pane().background();
}

QColor foreground_color()
{
    return color_value::to_color(foreground());
}

QColor background_color()
{
    return color_value::to_color(background());
}
