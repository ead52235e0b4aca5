#pragma once
// The painting engine: every press, drag step and release on an image
// window's view comes to apply_tool, which runs the current tool on the
// picture or, while a selection floats, on the selection, then enables Undo
// and disables Redo. refresh_view lays the floating selection onto the
// picture and gives the view what it shows; make_undo takes the one-level
// undo copy. What lies outside the picture document (the colour pane, the
// gradient read-out, the Edit menu, the crop question, the view's scroll
// place and the text box) the engine reaches through PaintContext, so it
// runs without a display.

#include "editor/image_doc.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

namespace paint {

// The world around one image window's picture.
struct PaintContext {
    virtual ~PaintContext() = default;

    // The colour pane's working colours, read at each use (0x00BBGGRR).
    virtual std::int32_t foreground() const = 0;
    virtual std::int32_t background() const = 0;
    // The eyedropper's colour into the colour box the user selected (the
    // blend boxes, the bars and the gradient box follow).
    virtual void take_color(std::int32_t value) = 0;

    // The gradient tool's angle read-out: the text and whether it is
    // centred (at rest) or right-aligned (while dragging).
    virtual void set_angle_readout(const QString& text, bool centred) = 0;

    // The Edit menu's Undo and Redo, shared by all image windows.
    virtual void set_undo_enabled(bool on) = 0;
    virtual void set_redo_enabled(bool on) = 0;

    // "Are you sure you wish to crop?": true for Yes.
    virtual bool confirm_crop() = 0;

    // The view: its scroll offsets (view pixels) and the visible size (the
    // inner size of the view's frame).
    virtual QPoint scroll() const = 0;
    virtual QSize visible() const = 0;
    // The view laid out again for the picture's present size and zoom,
    // scrolled to the fractions (0 to 1) of its scroll range; a negative
    // fraction keeps that bar.
    virtual void realign(double fx, double fy) = 0;
    // The view repainted from the document (refresh_view's picture and the
    // outlines).
    virtual void repaint() = 0;

    // The text tool's box: the font name chosen on the text bar, and the
    // box shown and focused at a view place in a font (its point size
    // already zoomed), text colour and back colour.
    virtual QString text_font_name() const = 0;
    virtual void show_text_box(QPointF view_at, const QFont& font, std::int32_t text_color,
                               std::int32_t back_color) = 0;
};

// What a tool works on during one engine call: the document, its context,
// the zoom, and the surface the painting tools draw on: the picture, or the
// floating selection while its outline shows (at `offset` on the picture).
struct ToolFrame {
    ImageDoc& doc;
    PaintContext& ctx;
    double zoom = 100;
    QImage* surface = nullptr;
    QPoint offset;
    bool on_selection = false;

    // A picture position on the surface.
    QPoint local(int x, int y) const { return QPoint(x, y) - offset; }
    // The surface's current drawing position (the press point, unrounded),
    // and the way to move it.
    QPointF position() const;
    void set_position(QPointF p);
    // The end of a painting tool's step: the selection laid onto the
    // picture and the view repainted.
    void finish();
};

// A tool's step: x and y are the whole picture position of the pointer (may
// lie outside the picture), held is true for the press and every drag step
// and false for the release.
using ToolEntry = void (*)(ToolFrame& frame, int x, int y, bool held);

// The tool for a tool number, none for numbers that have no step (the
// magnifier and anything outside 0 to 13).
ToolEntry tool_entry(int tool);

// Runs the current tool for a press or drag step (held) or a release, then
// enables Undo and disables Redo.
void apply_tool(ImageDoc& doc, PaintContext& ctx, int x, int y, double zoom, bool held);

// What follows a change of zoom in place of a tool's release: the closing
// step, the move tool's release when it is current (the floating selection
// laid again at its place), and a shown text box placed again at its
// picture place. Never paints, picks a colour or asks anything.
void zoom_release(ImageDoc& doc, PaintContext& ctx);

// The picture as the view shows it: lays a floating selection onto the
// picture first (so the picture holds it), then returns the picture.
const QImage& refresh_view(ImageDoc& doc);

// One call the window handed the engine.
struct ToolCall {
    int x = 0;
    int y = 0;
    double zoom = 0;
    bool held = false;

    bool operator==(const ToolCall&) const = default;
};

// Whoever watches the calls the window hands the engine (tests of that
// hand-over install one); the program has none and keeps no record of its
// calls, however long the user paints.
struct CallWatcher {
    virtual ~CallWatcher() = default;
    virtual void tool_called(const ToolCall& call) = 0;
    virtual void zoom_released() = 0;
};
// The watcher from now on; none stops watching.
void set_call_watcher(CallWatcher* watcher);

// The engine calls through the document's own context (ImageDoc::context;
// none: silent).
void apply_tool(ImageDoc& doc, int x, int y, double zoom, bool held);
void zoom_release(ImageDoc& doc);

// The undo copy: of the floating selection while its outline shows (with
// its rectangle), else of the picture.
void make_undo(ImageDoc& doc);

// The undo copy exchanged with the present (Undo and Redo alike): the
// picture and the floating selection, if one floated, come back exactly as
// they were when the copy was taken, and the present becomes the copy, so
// Redo brings it back. The picture takes the copy's size. False with no
// copy.
bool swap_undo(ImageDoc& doc);

}  // namespace paint
