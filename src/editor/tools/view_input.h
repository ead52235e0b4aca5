#pragma once
// The pointer on an image window's view, without the window: what a press,
// a move and a release do to the document, what they hand the painting
// engine, and what the window shows for them (the coordinate and size
// read-outs, the pointer shape, the magnifier's step). Positions come in view
// coordinates as the pointer reports them and go to the engine as rounded
// picture positions.

#include "editor/image_doc.h"

#include <QColor>
#include <QPointF>
#include <QString>

#include <optional>

namespace view_input {

// The tools the view treats apart.
inline constexpr int k_move_tool = 0;
inline constexpr int k_magnifier = 2;
inline constexpr int k_select_tool = 5;
inline constexpr int k_crop_tool = 7;
inline constexpr int k_eyedropper = 8;

enum class Button { left, right, middle };

// The pointer shape a step asks for: as it was, the selection's move arrow,
// the magnifier's zoom in or out, or the current tool's own pointer.
enum class Pointer { unchanged, move_selection, zoom_in, zoom_out, tool };

struct PressResult {
    // A stroke began (the engine received the press).
    bool stroke = false;
    Pointer pointer = Pointer::unchanged;
};

// A press: any button but the left ends a stroke flag and nothing else.
// With the magnifier, the point is noted and nothing else: zooming is no
// edit, and leaves the undo copy and the Edit menu's offers as they were.
// Otherwise the undo copy is made; with the move tool a press outside the
// selection's outline hides it and ends there; then the stroke starts and
// the engine gets the press (held).
PressResult press(ImageDoc& doc, Button button, QPointF at, int current_tool);

struct MoveResult {
    // The coordinates read-out ("10, 11"); the size read-out ("30 x 20")
    // only while a stroke is held.
    QString coords;
    std::optional<QString> area;
    Pointer pointer = Pointer::unchanged;
    // With the eyedropper: the picture position to read, unrounded.
    std::optional<QPointF> pick_at;
};

// A move over the view, pressed or not; last_tool is the tool last chosen by
// its button.
MoveResult move(ImageDoc& doc, QPointF at, int current_tool, int last_tool);

struct ReleaseResult {
    // With the magnifier, the step to try: up (true) or down, around the
    // released point. None with other tools.
    std::optional<bool> magnify_up;
};

// A release: a left release hands the engine the release (not held; not
// with the magnifier, whose click never reaches the engine); the
// picture counts as changed when the view shows a picture other than the
// one the left press found. A click that only looks (the magnifier, the
// eyedropper, the move tool without a selection) or another button's
// release changes nothing.
ReleaseResult release(ImageDoc& doc, Button button, QPointF at, int current_tool);

// A key going down or up over the view: with the magnifier, Alt held turns
// it to zooming out, any key without Alt back to zooming in. The pointer to
// show; unchanged with other tools.
Pointer key(ImageDoc& doc, bool alt_held, int current_tool);

// The coordinate and size read-outs for a view position at a zoom (at
// exactly 100 % the view position itself, rounded).
QString coords_text(QPointF at, double zoom);
QString area_text(const ImageDoc& doc, QPointF at);
// While the select or the crop tool drags its rectangle, the size read-out
// is what the release will take: the rectangle's size on the picture, in
// picture pixels, the size the selection or the cropped picture (and the
// file saved from it) will have. None with other tools or no rectangle.
std::optional<QString> band_size_text(const ImageDoc& doc, int current_tool);

// The colour the eyedropper reads at a picture position: none outside the
// picture (negative, or at or past the right or bottom edge); black when
// the rounded position cannot be read.
std::optional<QColor> picked_color(const QImage& picture, QPointF at);

}  // namespace view_input
