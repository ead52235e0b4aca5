#pragma once
// The renderers: one per cover type, each drawing the pictures of the cover
// window it is handed on the printer or on the print preview's paper at the place and
// size the paper template of the type's category gives.
//
// Common frame of every renderer that uses a template:
//  1. Template lookup: the row of the category's table whose Template_Name
//     is the category's template setting; when none has it, the last row
//     examined. A row that is not certified makes the renderer ask first
//     (on the printer only, never while previewing); on No it sets
//     print_cancelled and draws nothing.
//  2. On the printer the template's own paper is set before the page is
//     measured; units_per_inch becomes 1440 (preview: 480, no paper).
//     When the cover does not fit the page in the orientation the printer
//     set-up chose for the media type but fits the page turned, the page
//     turns (RenderSurface::turn_page_to_fit): a DVD cover in a CD window
//     prints landscape at its true size rather than squeezed.
//  3. The first piece: piece1_left = page width / 2 - TopX1 inches,
//     piece1_top = page height / 2 - TopY1 inches, its size from Width1 and
//     Height1, each rounded to whole units (cover_placement.h).
//  4. The type's own placement, below, and the drawing.
//
// Each returns true when it drew its cover (or the user declined, which
// print_cancelled tells, or the target draws nothing) and false when it
// could not: a template length that is no number, a refused paper, a
// picture the printer refuses or no cover window (cover null, or closed
// while the untested-template question stood open). A picture holder of the
// window that holds no picture is no failure: on the printer its place
// stays blank and the rest of the cover is drawn (a disc label with label
// 1 only, a jewel case with its front only, one half of a split cover).
// A failure stops the renderer at that point and is logged at level 2 as
// text 21110, ":  " and the cover type; what was drawn before stays on the
// page, for the caller to throw away.
//
// target: render_target::print or render_target::large_preview
// (cover_placement.h). The split covers take none and draw on the preview
// while `previewing` is set.

#include <QString>

class CoverState;

// DVD full cover: one picture at the template's place on the printer
// (piece1_left not below 0, width not above the page), where a cover taller
// than the page, or one whose top would be at or above the page's top
// edge, is refused with "Paper is too small ..." and is a failure; centred
// on the preview, inset 100 units when it does not fit the paper.
bool render_dvd_full_cover(const CoverState* cover, const QString& target);

// Split covers: back (img_left) and front (img_right) side by side at the
// DVD template's size, centred; the picture that carries the spine takes
// the share 0.5233 of the width, the other 0.4767, one unit apart.
bool render_split_cover_back(const CoverState* cover);
bool render_split_cover_front(const CoverState* cover);

// VHS cover and the two in-lays: the full picture centred at the template's
// size, squeezed to the page width when wider.
bool render_vhs_cover(const CoverState* cover, const QString& target);
bool render_no_fold_inlay(const CoverState* cover, const QString& target);
bool render_single_fold_inlay(const CoverState* cover, const QString& target);

// Disc label: one or two squares of Circle1 inches, "Label 1" at the first
// piece, "Label 2" at the second when TopX2 and TopY2 are both given.
bool render_disc_label(const CoverState* cover, const QString& target);

// Jewel case: the two pieces of the template, the relatively wider one
// getting "Back" (img_right) and the other "Front" (img_left).
bool render_jewel_case(const CoverState* cover, const QString& target);

// Mini-disc and ZIP cases: the full picture centred at the template's size.
bool render_minidisc_case(const CoverState* cover, const QString& target);
bool render_zip_case(const CoverState* cover, const QString& target);

// The text cover's renderer (installed by the text cover window): its
// picture lives in the text cover window, not in a cover window.
bool render_text_cover();

// The renderer of a cover type (mode) drawing cover's pictures with the
// target "Print", as print_cover calls it for the window's layout. A type
// that is none of the eleven draws nothing and gives true.
bool render_cover_for_print(const CoverState* cover, const QString& mode);

// The same on the preview, as the print preview calls it (previewing set).
bool render_cover_for_preview(const CoverState* cover, const QString& mode);

// The untested-template question.
inline const QString k_untested_template_question = QStringLiteral(
    "This Template is not been tested yet.  It may produced unintended results, Do you still wish to print?");
// The DVD full cover's paper message; the template's name follows it.
inline const QString k_paper_too_small_text =
    QStringLiteral("Paper is too small for Print Dimensions in the Template.DAT file for template ");
// The shares of the cover width in the split covers.
inline constexpr double spine_share = 0.5233;
inline constexpr double panel_share = 0.4767;
