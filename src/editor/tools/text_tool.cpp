// The text tool's step: the typing box placed at the pointer (press, drag
// step and release alike) in the text bar's font at the text size times the
// zoom, in the foreground on the background colour; the picture gets the
// font at the unzoomed size and the foreground as its drawing colour, with
// which the typed text is later laid down. Nothing is drawn here.
#include "editor/color_maths.h"
#include "editor/tool_state.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/text_placement.h"

namespace paint {

void text_tool(ToolFrame& frame, int x, int y, bool /*held*/)
{
    ImageDoc& doc = frame.doc;
    // A floating selection stays where it lies; the undo copy is then of
    // the picture.
    settle_selection(frame);
    doc.text_at = QPointF(x, y);
    const text_placement::Placement place =
        text_placement::place(x, y, tool_settings[setting_id::text_size].value, frame.zoom);
    const QString family = frame.ctx.text_font_name();
    if (!family.isEmpty())
        doc.font.setFamily(family);
    if (place.picture_point_size > 0)
        doc.font.setPointSizeF(place.picture_point_size);
    QFont shown = doc.font;
    if (place.box_point_size > 0)
        shown.setPointSizeF(place.box_point_size);
    const std::int32_t fore = frame.ctx.foreground();
    doc.draw_color = color_value::to_color(fore);
    doc.text_shown = true;
    frame.ctx.show_text_box(place.box, shown, fore, frame.ctx.background());
}

}  // namespace paint
