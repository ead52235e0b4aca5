// The select, move and crop tools.
#include "editor/tools/paint_tools.h"

namespace paint {

void move_tool(ToolFrame&, int, int, bool) {}
void select_area_tool(ToolFrame&, int, int, bool) {}
void crop_tool(ToolFrame&, int, int, bool) {}

}  // namespace paint
