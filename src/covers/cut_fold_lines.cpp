/*
 * Works out where a cover's cut and fold lines run and draws them on the current printer. Both
 * drawing routines first ask lines_suppressed and their own setting, then have compute_edges
 * derive the edges from the page and the piece1 size, and store them in the shared
 * cover_placement. That size must therefore be set before either is called. Each computes the
 * edges afresh, so neither needs the other to have run.
 */
#include "covers/cut_fold_lines.h"

#include "app/settings.h"
#include "covers/cover_types.h"
#include "platform/print/printer_device.h"

#include <stdexcept>

std::int16_t printer_line_width = 0;

namespace {

// The line width the printer set-up gives and the fold lines restore.
constexpr int k_cut_line_width = 5;
constexpr int k_fold_line_width = 1;
// How far a fold line reaches beyond the cover's top and bottom edges.
constexpr double k_fold_overhang = 200;

// Computes the edges into cover_placement; false when a value does not fit
// (the edges then keep what they held).
bool compute_edges(double page_width, double page_height)
{
    try {
        // All four edges are worked out before the first is stored, so an out_of_range never
        // leaves a mix of old and new edges.
        const CoverEdges e =
            cover_edges(page_width, page_height, cover_placement.piece1_width, cover_placement.piece1_height);
        cover_placement.cut_left = e.left;
        cover_placement.cut_right = e.right;
        cover_placement.cut_top = e.top;
        cover_placement.cut_bottom = e.bottom;
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

void outline(PrinterDevice& p, double left, double top, double width, double height)
{
    p.line(left, top, left + width, top);
    p.line(left, top, left, top + height);
    p.line(left + width, top, left + width, top + height);
    p.line(left, top + height, left + width, top + height);
}

}  // namespace

CoverEdges cover_edges(double page_width, double page_height, std::int32_t piece1_width, std::int32_t piece1_height)
{
    CoverEdges e;
    // A page 15840 high and a piece 10800 high give 2520 and 13320. A piece higher than the page
    // gets a negative top; only the width is limited. Dividing by 2.0 keeps the half of an odd
    // size until to_units rounds.
    e.top = to_units(page_height / 2 - piece1_height / 2.0);
    e.bottom = to_units(page_height / 2 + piece1_height / 2.0);
    if (page_width >= piece1_width) {
        e.left = to_units(page_width / 2 - piece1_width / 2.0);
        e.right = to_units(page_width / 2 + piece1_width / 2.0);
    } else {
        e.left = 0;
        e.right = to_units(page_width);
    }
    return e;
}

QList<double> fold_offsets(const QString& mode)
{
    if (mode == cover_mode::dvd_single_fold_inlay)
        return {0};
    // The two lines stand twice the offset apart: 0.5 inch here, 0.25 for the ZIP case and 1.125
    // for the VHS cover.
    if (mode == cover_mode::dvd_full_cover || mode == cover_mode::dvd_split_back || mode == cover_mode::dvd_split_front)
        return {-0.25, 0.25};
    if (mode == cover_mode::zip_disc_case)
        return {-0.125, 0.125};
    if (mode == cover_mode::vhs_full_cover)
        return {-0.5625, 0.5625};
    return {};
}

bool lines_suppressed(const QString& mode)
{
    // The template matters for the full cover only; a split cover keeps its lines while the same
    // template is selected.
    return mode == cover_mode::dvd_full_cover && settings.DVD_Template == k_template_without_lines;
}

void draw_cut_lines(const QString& mode)
{
    if (lines_suppressed(mode) || !settings.CutLines)
        return;
    PrinterDevice& p = printer();
    // A reference, not a copy: the edges that compute_edges stores further down are read through
    // it.
    const CoverPlacement& c = cover_placement;
    // The two pieces have their own positions, so the outlines use those and the cut edges in
    // cover_placement are not updated.
    if (mode == cover_mode::jewel_case) {
        if (!c.piece1_blank)
            outline(p, c.piece1_left, c.piece1_top, c.piece1_width, c.piece1_height);
        if (!c.piece2_blank)
            outline(p, c.piece2_left, c.piece2_top, c.piece2_width, c.piece2_height);
        return;
    }
    if (mode == cover_mode::disc_label)
        return;
    const double page_width = p.scale_width();
    const double page_height = p.scale_height();
    if (!compute_edges(page_width, page_height))
        return;
    const double w = printer_line_width;
    p.line(0, c.cut_top, page_width, c.cut_top);
    p.line(c.cut_left, 0, c.cut_left, page_height);
    // With a bottom edge of 13320 and a line width of 5 the line is drawn at 13315.
    p.line(0, c.cut_bottom - w, page_width, c.cut_bottom - w);
    p.line(c.cut_right - w, 0, c.cut_right - w, page_height);
}

void draw_fold_lines(const QString& mode)
{
    if (lines_suppressed(mode) || !settings.FoldLines)
        return;
    PrinterDevice& p = printer();
    p.set_draw_width(k_fold_line_width);
    const double page_width = p.scale_width();
    if (compute_edges(page_width, p.scale_height())) {
        // Not limited to the page: a cover top at 100 starts the fold line at -100.
        const double top = cover_placement.cut_top - k_fold_overhang;
        const double bottom = cover_placement.cut_bottom + k_fold_overhang;
        for (double inches : fold_offsets(mode)) {
            const double x = page_width / 2 + inches * printer_units_per_inch;
            p.line(x, top, x, bottom);
        }
    }
    // Outside the condition, so that the width is also restored when the edges could not be
    // computed.
    p.set_draw_width(k_cut_line_width);
}
