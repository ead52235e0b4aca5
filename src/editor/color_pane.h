#pragma once
// The colour pane's state without its widgets: the foreground and the
// background (held as the colours of the two colour boxes, nothing else),
// the two blend boxes, which of the two the red, green and blue bars edit,
// the bars' thumbs and numbers, the ramps drawn on the bars and on the
// gradient box, and the swatches read from a swatch file. The widgets show
// this state and hand their clicks and drags to it; other editor code reads
// the two working colours through foreground() and background().

#include "editor/swatches.h"

#include <QColor>
#include <QList>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The designed controls, in pixels.
namespace color_pane_geometry {
inline constexpr double bar_left = 12;
inline constexpr double bar_width = 101;
inline constexpr double bar_inner_width = 97;
inline constexpr double thumb_width = 9;
inline constexpr double gradient_inner_width = 62;
inline constexpr int swatch_size = 13;
inline constexpr int grid_width = 121;
inline constexpr int swatch_box_inner_height = 93;
}  // namespace color_pane_geometry

class ColorPane {
public:
    ColorPane();

    // The two working colours (colour values, 0x00BBGGRR).
    std::int32_t foreground() const { return sel_color[0]; }
    std::int32_t background() const { return sel_color[1]; }

    // The colour boxes: 0 the foreground, 1 the background.
    std::array<std::int32_t, 2> sel_color{};
    // The blend boxes of the right bar; none while a box still shows the
    // window colour it was made with.
    std::array<std::optional<std::int32_t>, 2> blend{};
    // Which colour the bars edit: 0 foreground, 1 background.
    std::int16_t selected_color_box = 0;
    // A thumb is held, and where the pointer was inside it at the press.
    bool slider_dragging = false;
    int slider_down_x = 0;
    // The thumbs' lefts (pixels of the bars' panel, unrounded) and the
    // bars' numbers.
    std::array<double, 3> thumb_left{};
    std::array<QString, 3> lbl_color;
    // What the bars and the gradient box show, one colour per column.
    std::array<QList<QRgb>, 3> bar_columns;
    QList<QRgb> gradient_columns;
    // The swatches of the grid, in file order.
    QList<Swatch> swatches;

    // Brings the numbers, the thumbs, the selected blend box and the
    // selected colour box into line and redraws the bars' ramps: from the
    // selected colour, or, while a thumb is held, from all three thumbs.
    void set_color_bars();
    // The gradient box's ramp from the foreground to the background.
    void draw_gradient_bar();

    // A bar's thumb pressed at x inside it, moved with the pointer at x
    // inside it, released.
    void thumb_down(double x);
    void thumb_move(int index, double x);
    void thumb_up();
    // A blend box clicked: the bars edit its colour.
    void blend_click(int index);
    // Black foreground, white background, the foreground selected.
    void restore();
    // The gradient box pressed on a pixel of that colour: the left button
    // sets the foreground, any other the background; only the gradient box
    // is redrawn.
    void gradient_press(bool left_button, std::int32_t pixel);
    // A swatch clicked: its colour into the colour the bars edit.
    void swatch_click(int index);
    // A colour box set (the picker's OK), the blend boxes following.
    void set_box_color(int box, std::int32_t value);

    // Fills the swatch list from a file of the "swatches" folder. A missing
    // file leaves the list empty; a bad line keeps the swatches before it.
    // Each is logged naming the file (and the line); false then.
    bool load_swatches(const QString& file_name);

private:
    void blends_follow_boxes();
};

// The editor's one colour pane.
ColorPane& color_pane();
// Back to the start of a run (tests).
void reset_color_pane();

// The two working colours as the editor's drawing code reads them: colour
// values, and as Qt colours (a negative value shows black).
std::int32_t foreground();
std::int32_t background();
QColor foreground_color();
QColor background_color();
