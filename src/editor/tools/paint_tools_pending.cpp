// The painting tools not written yet: their steps do nothing. Each goes
// from here into its own file when it is written.
#include "editor/tools/paint_tools.h"

namespace paint {

void pen_tool(ToolFrame&, int, int, bool) {}
void flood_fill_tool(ToolFrame&, int, int, bool) {}
void gradient_tool(ToolFrame&, int, int, bool) {}
void airbrush_tool(ToolFrame&, int, int, bool) {}
void eyedropper_tool(ToolFrame&, int, int, bool) {}
void rectangle_tool(ToolFrame&, int, int, bool) {}
void ellipse_tool(ToolFrame&, int, int, bool) {}
void soft_brush_tool(ToolFrame&, int, int, bool) {}
void text_tool(ToolFrame&, int, int, bool) {}
void eraser_tool(ToolFrame&, int, int, bool) {}

}  // namespace paint
