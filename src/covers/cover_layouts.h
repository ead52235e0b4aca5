#pragma once
// The geometry of a cover window for each cover type, in twips: the
// window's outer size, the rectangle of each picture holder, the two
// labels, the "Reverse" button, the six guide lines, and what a layout sets
// in the main window. Positions are relative to the window's client area;
// the window's width and height are its outer size.

#include <QString>

#include <optional>

struct LayoutRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LayoutRect&) const = default;
};

// A label a layout shows, with its caption and place (its size stays
// 1095 x 495).
struct LabelPlace {
    QString caption;
    int left = 0;
    int top = 0;
    bool operator==(const LabelPlace&) const = default;
};

// The "Reverse" button's place when a layout shows (and enables) it.
struct ButtonPlace {
    int top = 0;
    int left = 0;
    bool operator==(const ButtonPlace&) const = default;
};

// What a layout does with the View menu's "&Multi-Print" item.
enum class MultiPrintItem { unchanged, shown, hidden_unchecked };

// When a layout sets the work modes Downloads and MultiPrint to False: not
// at all, before it touches the window (so even without one), or right
// after the window's size.
enum class WorkModeReset { none, before_window, after_size };

struct CoverLayout {
    QString name;  // "DVD full, 1 or 2 discs"
    // False for the text cover layout, which leaves the cover window as it
    // is (size, pictures, labels, button) and shows the text cover window.
    bool sets_window = true;
    int window_width = 0;
    int window_height = 0;
    std::optional<LayoutRect> img_full;  // the holders a layout sets; others keep their place
    std::optional<LayoutRect> img_left;
    std::optional<LayoutRect> img_right;
    std::optional<LabelPlace> lbl_left;  // none: hidden
    std::optional<LabelPlace> lbl_right;
    std::optional<ButtonPlace> cmd_reverse;  // none: hidden and disabled
    MultiPrintItem multiprint_item = MultiPrintItem::unchanged;
    WorkModeReset work_modes = WorkModeReset::none;
    bool shows_text_cover = false;
    int status_panel_width = 5000;  // panel 1 of the main window's status bar
};

// The layout of a cover type (exact text) and case size; the case size
// counts only for "DVD Full Cover", where any text but the three larger
// sizes gives the 1-or-2 layout. None for a text that is no cover type.
std::optional<CoverLayout> cover_layout(const QString& mode, const QString& case_type);

// The guide frame: left edge x 120, top edge y 480, right edge `right`,
// bottom edge `bottom`. Line2 is its top edge, Line1 its bottom edge, Line4
// its left and Line3 its right edge. Line5 and Line6 are each a tick above
// the frame (y 120 to 480: a spine or fold), a divider through it (y 480 to
// bottom: between two pictures), or hidden where they are.
inline constexpr int guide_left = 120;
inline constexpr int guide_top = 480;
inline constexpr int guide_tick_top = 120;

enum class MarkKind { tick, divider, hidden };
struct GuideMark {
    MarkKind kind = MarkKind::hidden;
    int x = 0;  // unused when hidden
    bool operator==(const GuideMark&) const = default;
};

struct GuideFrame {
    int right = 0;
    int bottom = 0;
    GuideMark line5;
    GuideMark line6;
    bool operator==(const GuideFrame&) const = default;
};

// The guide frame of a cover type and case size. The split covers and the
// text cover take the 1-or-2 frame whatever the case size; "DVD Full Cover"
// with a case size that is none of the four gets none, like a text that is
// no cover type: the lines stay where they are.
std::optional<GuideFrame> guide_frame(const QString& mode, const QString& case_type);
