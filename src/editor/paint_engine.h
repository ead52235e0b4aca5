#pragma once
// What the image windows use of the painting engine. The drawing tools come
// with the painting work: until then apply_tool and zoom_release only record
// their calls, so a test sees what the window hands over (the point, the
// zoom and the held flag). refresh_view and make_undo are real.

#include "editor/image_doc.h"

#include <QImage>

#include <vector>

namespace paint {

// One call of apply_tool as the window made it.
struct ToolCall {
    int x = 0;
    int y = 0;
    double zoom = 0;
    bool held = false;

    bool operator==(const ToolCall&) const = default;
};

// Applies the current drawing tool at the picture position: a press or a
// drag step while held, a release when not. Never changes held.
void apply_tool(ImageDoc& doc, int x, int y, double zoom, bool held);

// The step that follows a change of zoom in place of a tool's release: the
// closing step of a tool in progress, the floating selection laid again and
// a shown text box placed again. Opening or zooming never paints.
void zoom_release(ImageDoc& doc);

// The recorded calls, oldest first, and the way to forget them.
const std::vector<ToolCall>& recorded_tool_calls();
int recorded_zoom_releases();
void clear_recorded_calls();

// The picture as the view shows it: the floating selection composed over
// the picture at its place.
QImage refresh_view(const ImageDoc& doc);

// The undo copy of the picture, or of the floating selection while its
// outline shows.
void make_undo(ImageDoc& doc);

}  // namespace paint
