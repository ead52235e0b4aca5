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

}  // namespace paint
