#pragma once
// Where a cover window opens and where the mouse-move rule keeps it, as pure
// rules in twips. A window's box is its outer rectangle in the main window's
// client area.

#include <QSizeF>
#include <QVariant>

#include <cstdint>
#include <optional>

struct WindowBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const WindowBox&) const = default;
};

// The stored placement of the cover window closed last, as read from the
// registry (an invalid value: nothing stored), and the screen's size in
// twips, which bounds how far a stored value may reach.
struct StoredBox {
    QVariant top;
    QVariant left;
    QVariant width;
    QVariant height;
    QSizeF screen{1920.0 * 15, 1080.0 * 15};
};

// How far each new window is moved right and down from the window placed or
// activated last.
inline constexpr std::int32_t cover_cascade_step = 500;

// A stored placement value as a number: a number, or a text that reads as
// one in the user's locale or with a "." point; std::nullopt otherwise.
std::optional<double> placement_number(const QVariant& value);

// The box a new cover window opens at, from its design box and the main
// window's Cover_PosX and Cover_PosY (which it updates):
//  - both 0: the stored placement when "top" is stored and not empty (a
//    value that is no number, not finite, or beyond ten screen extents
//    leaves that side as it was), and the two
//    become its left and top rounded to whole twips; with nothing stored the
//    window opens at 0, 0 with its design size and the two stay 0;
//  - otherwise both grow by 500 and the window opens there, at its design
//    size.
WindowBox opening_box(const WindowBox& design, const StoredBox& stored, std::int32_t& pos_x, std::int32_t& pos_y);

// The mouse-move rule: keeps a window narrower than the splitter's left
// edge (splitter_left) inside the free part of the main window, whose outer
// height is main_height: not left of 0 or above 0, its bottom no lower than
// main_height - 1540, and, with the catalogue side pane visible, its right
// edge 60 twips left of the splitter. A window at least as wide as
// splitter_left is left alone. Sums in single precision, as the window
// measures are.
WindowBox keep_in_free_area(const WindowBox& box, double splitter_left, double main_height, bool side_pane_visible);
