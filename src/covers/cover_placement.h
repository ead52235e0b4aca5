#pragma once
// Where the renderer of a cover put its pieces, for the cut and fold lines
// drawn after it; and the state that a print shares with the renderers.
//
// All lengths are whole units of the target: twips on the printer (1440 to
// the inch), preview units on the print preview's paper (480 to the inch, a
// third of the printed size). Computed positions are rounded to whole units
// with halves going to the even neighbour (to_units).

#include <QString>

#include <cstdint>

inline constexpr std::int16_t printer_units_per_inch = 1440;
inline constexpr std::int16_t preview_units_per_inch = 480;

struct CoverPlacement {
    std::int16_t units_per_inch = 0;

    // The template's first piece: its top-left corner and size.
    std::int32_t piece1_left = 0;
    std::int32_t piece1_top = 0;
    std::int32_t piece1_width = 0;
    std::int32_t piece1_height = 0;

    // Where the picture (or its left half) was actually placed.
    std::int32_t draw_left = 0;
    std::int32_t draw_top = 0;

    // The second piece of a disc label or jewel case template, and the side
    // of the square each disc label is drawn in.
    std::int32_t piece2_left = 0;
    std::int32_t piece2_top = 0;
    std::int32_t piece2_width = 0;
    std::int32_t piece2_height = 0;
    std::int32_t label_diameter = 0;
    // A jewel case piece left blank because the window has no picture for
    // it: the cut lines leave out its outline.
    bool piece1_blank = false;
    bool piece2_blank = false;

    // The cover's edges as the cut and fold lines compute them.
    std::int32_t cut_left = 0;
    std::int32_t cut_right = 0;
    std::int32_t cut_top = 0;
    std::int32_t cut_bottom = 0;

    bool operator==(const CoverPlacement&) const = default;
};

// Left by the last renderer run; nothing else resets it.
extern CoverPlacement cover_placement;

// The render target a renderer is given: "Print" draws on the printer,
// "Large_Preview" on the print preview's paper; any other text draws
// nothing (the renderer only looks its template up).
namespace render_target {
inline const QString print = QStringLiteral("Print");
inline const QString large_preview = QStringLiteral("Large_Preview");
}  // namespace render_target

// True while the print preview is open: the renderers that take no target
// then draw on the preview, and no renderer asks about untested templates.
// Every print command sets it False before it prints.
extern bool previewing;

// Set by a renderer when the user declines to print with an untested
// template; cleared by print_cover before each print.
extern bool print_cancelled;

// A computed length or position as whole units, halves to the even
// neighbour (100.5 gives 100, 101.5 gives 102). Throws
// std::out_of_range for a value that is not a number or does not fit in 32
// bits.
std::int32_t to_units(double value);
