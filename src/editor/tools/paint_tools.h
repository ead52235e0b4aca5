#pragma once
// The tools' steps, one per tool, as the painting engine calls them (see
// paint::ToolEntry). Each lives in its own file beside this one.

#include "editor/paint_engine.h"

namespace paint {

void move_tool(ToolFrame& frame, int x, int y, bool held);
void pen_tool(ToolFrame& frame, int x, int y, bool held);
void flood_fill_tool(ToolFrame& frame, int x, int y, bool held);
void gradient_tool(ToolFrame& frame, int x, int y, bool held);
void select_area_tool(ToolFrame& frame, int x, int y, bool held);
void airbrush_tool(ToolFrame& frame, int x, int y, bool held);
void crop_tool(ToolFrame& frame, int x, int y, bool held);
void eyedropper_tool(ToolFrame& frame, int x, int y, bool held);
void rectangle_tool(ToolFrame& frame, int x, int y, bool held);
void ellipse_tool(ToolFrame& frame, int x, int y, bool held);
void soft_brush_tool(ToolFrame& frame, int x, int y, bool held);
void text_tool(ToolFrame& frame, int x, int y, bool held);
void eraser_tool(ToolFrame& frame, int x, int y, bool held);

// The view's inner size (the picture at the zoom, in view pixels).
QSize view_inner(const ImageDoc& doc, double zoom);

// A floating selection laid where it lies and its outline hidden, the undo
// copy then retaken of the picture (the crop and text tools at their press).
void settle_selection(ToolFrame& frame);

}  // namespace paint
