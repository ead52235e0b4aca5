#pragma once
// Cut and fold lines, drawn on the printer page after a cover's renderer and
// before the page is ended. They follow the layout of the window being
// printed (its last_mode), as its renderer did.
//
// Except for the jewel case, the lines are laid out from the centre of the
// printable page and the cover's size (piece1_width by piece1_height in
// cover_placement), so they frame the cover exactly where its renderer
// centred it:
//   cut lines   four lines across the whole page at the cover's edges; the
//               bottom and right ones moved inwards by the printer's line
//               width. A jewel case gets an outline around each of its two
//               pieces instead (not around a piece left blank for want of
//               a picture), a disc label no cut lines.
//   fold lines  vertical, from 200 twips above the cover to 200 below it,
//               in line width 1: on the centre line for the single-fold
//               in-lay; 0.25 inch either side of it for DVD full and split
//               covers, 0.125 for the ZIP case, 0.5625 for the VHS cover.
// Neither is drawn for a "DVD Full Cover" printed with the template
// "MeritLine DVD Case Insert [A4]", which carries its own marks.

#include "covers/cover_placement.h"

#include <QList>
#include <QString>

#include <cstdint>

// The printer's line width as the printer set-up read it back (5 unless the
// printer refused it); pulls the bottom and right cut lines inwards.
extern std::int16_t printer_line_width;

// The template whose DVD full covers get no lines.
inline const QString k_template_without_lines = QStringLiteral("MeritLine DVD Case Insert [A4]");

struct CoverEdges {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    bool operator==(const CoverEdges&) const = default;
};

// The cover's edges on a page of page_width by page_height: centred in
// height without limit; centred in width, or the whole page width when the
// cover is wider than the page. Halves rounded to even.
CoverEdges cover_edges(double page_width, double page_height, std::int32_t piece1_width, std::int32_t piece1_height);

// Offsets of a cover type's fold lines from the page's centre line, in
// inches; empty for a type without fold lines.
QList<double> fold_offsets(const QString& mode);

// True when a window laid out as mode gets no lines with the selected DVD
// template.
bool lines_suppressed(const QString& mode);

// Draw on the current printer when the settings CutLines / FoldLines are
// on; mode is the layout of the window being printed. Single refused calls
// are passed over. draw_fold_lines leaves the line width at 5.
void draw_cut_lines(const QString& mode);
void draw_fold_lines(const QString& mode);
