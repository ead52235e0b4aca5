// The airbrush and the soft brush: one stamp at the pointer on the press and
// on every drag step, none at the release, which only redraws.
#include "editor/tool_state.h"
#include "editor/tools/airbrush.h"
#include "editor/tools/paint_tools.h"

namespace paint {

void airbrush_tool(ToolFrame& frame, int x, int y, bool held)
{
    if (held && frame.surface != nullptr) {
        const QPoint at = frame.local(x, y);
        airbrush::airbrush_stamp(*frame.surface, at.x(), at.y(),
                                 airbrush::stamp_for(tool_settings[setting_id::airbrush_size].value),
                                 tool_settings[setting_id::airbrush_pressure].value, frame.ctx.foreground());
    }
    frame.finish();
}

void soft_brush_tool(ToolFrame& frame, int x, int y, bool held)
{
    if (held && frame.surface != nullptr) {
        const QPoint at = frame.local(x, y);
        airbrush::soft_brush_stamp(*frame.surface, at.x(), at.y(),
                                   airbrush::stamp_for(tool_settings[setting_id::brush_size].value),
                                   tool_settings[setting_id::brush_strength].value);
    }
    frame.finish();
}

}  // namespace paint
