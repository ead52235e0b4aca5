/*
 * Computes a cover window's position from numbers passed in, without touching a window.
 * opening_box reads the stored placement through placement_number for the first window and steps
 * later ones on from pos_x and pos_y, which the caller keeps between calls. keep_in_free_area
 * corrects a box while the window is moved.
 */
#include "covers/cover_window_rules.h"

#include "app/value_convert.h"
#include "platform/twips.h"

#include <QLocale>

namespace {

// The height of the main window's bars below the free area: menu, status
// bar and frame.
constexpr float k_bottom_allowance = 1540;
// Room left between a window and the splitter.
constexpr float k_splitter_gap = 60;

std::int32_t whole_twips(double v)
{
    return static_cast<std::int32_t>(convert::round_half_even(v));
}

}  // namespace

std::optional<double> placement_number(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double)
        return value.toDouble();
    const QString text = value.toString().trimmed();
    bool ok = false;
    double d = QLocale().toDouble(text, &ok);
    // The user's locale goes first and decides ambiguous texts: in a German locale "1.234" is
    // 1234, while "1234.56" fails there and is read here with its point.
    if (!ok)
        d = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

WindowBox opening_box(const WindowBox& design, const StoredBox& stored, std::int32_t& pos_x, std::int32_t& pos_y)
{
    WindowBox box = design;
    // Zero in both means that no window has set a position yet. With a stored left of 1000.5 and
    // top of 700 they become 1000 and 700, and the next window opens at 1500, 1200.
    if (pos_x == 0 && pos_y == 0) {
        // The stored top alone decides whether there is a placement; the other three sides are
        // then checked one by one.
        if (stored.top.isValid() && !stored.top.toString().isEmpty()) {
            const double across = stored.screen.width();
            const double down = stored.screen.height();
            if (auto v = twips::within_screen_reach(placement_number(stored.top), down))
                box.top = *v;
            if (auto v = twips::within_screen_reach(placement_number(stored.left), across))
                box.left = *v;
            if (auto v = twips::within_screen_reach(placement_number(stored.width), across))
                box.width = *v;
            if (auto v = twips::within_screen_reach(placement_number(stored.height), down))
                box.height = *v;
            pos_x = whole_twips(box.left);
            pos_y = whole_twips(box.top);
        } else {
            box.top = 0;
            box.left = 0;
        }
        return box;
    }
    pos_x += cover_cascade_step;
    pos_y += cover_cascade_step;
    box.left = pos_x;
    box.top = pos_y;
    return box;
}

WindowBox keep_in_free_area(const WindowBox& box, double splitter_left, double main_height, bool side_pane_visible)
{
    float left = static_cast<float>(box.left);
    float top = static_cast<float>(box.top);
    const float width = static_cast<float>(box.width);
    const float height = static_cast<float>(box.height);
    const float v = static_cast<float>(splitter_left);
    const float main = static_cast<float>(main_height);
    // Written as a negation so that a width that is not a number also leaves the box alone.
    if (!(width < v))
        return box;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // With main 12000, height 6000 and top 5000 the bottom of 11000 passes 10460, so top becomes
    // 4460.
    if (top + height > main - k_bottom_allowance)
        top = main - height - k_bottom_allowance;
    if (side_pane_visible && left + width > v)
        left = v - width - k_splitter_gap;
    // Only the position has gone through single precision; the size is handed back exactly as it
    // came.
    return WindowBox{left, top, box.width, box.height};
}
