#include "editor/paint_engine.h"

#include "editor/tool_state.h"

#include "editor/tools/paint_tools.h"

#include <QPainter>

#include <array>

namespace paint {

namespace {

struct Recorded {
    std::vector<ToolCall> calls;
    int zoom_releases = 0;
};

Recorded& recorded()
{
    static Recorded r;
    return r;
}

constexpr std::array<ToolEntry, 14> k_tools = {
    move_tool,       pen_tool,         nullptr,          flood_fill_tool, gradient_tool,
    select_area_tool, airbrush_tool,   crop_tool,        eyedropper_tool, rectangle_tool,
    ellipse_tool,    soft_brush_tool,  text_tool,        eraser_tool,
};

}  // namespace

ToolEntry tool_entry(int tool)
{
    if (tool < 0 || tool >= static_cast<int>(k_tools.size()))
        return nullptr;
    return k_tools[static_cast<std::size_t>(tool)];
}

QPointF ToolFrame::position() const
{
    return on_selection ? doc.selected_draw_position : doc.draw_position;
}

void ToolFrame::set_position(QPointF p)
{
    (on_selection ? doc.selected_draw_position : doc.draw_position) = p;
}

void ToolFrame::finish()
{
    ctx.repaint();
}

void apply_tool(ImageDoc& doc, PaintContext& ctx, int x, int y, double zoom, bool held)
{
    ToolFrame frame{doc, ctx, zoom, &doc.picture, {}, false};
    if (doc.select_area_shown) {
        frame.surface = &doc.selected;
        frame.offset = doc.selection.topLeft();
        frame.on_selection = true;
    }
    if (ToolEntry entry = tool_entry(current_tool))
        entry(frame, x, y, held);
    ctx.set_undo_enabled(true);
    ctx.set_redo_enabled(false);
}

void zoom_release(ImageDoc& doc, PaintContext& ctx)
{
    (void)doc;
    ctx.set_undo_enabled(true);
    ctx.set_redo_enabled(false);
}

bool swap_undo(ImageDoc& doc)
{
    (void)doc;
    return false;
}

void apply_tool(ImageDoc& doc, int x, int y, double zoom, bool held)
{
    (void)doc;
    recorded().calls.push_back({x, y, zoom, held});
}

void zoom_release(ImageDoc& doc)
{
    (void)doc;
    ++recorded().zoom_releases;
}

const std::vector<ToolCall>& recorded_tool_calls()
{
    return recorded().calls;
}

int recorded_zoom_releases()
{
    return recorded().zoom_releases;
}

void clear_recorded_calls()
{
    recorded() = {};
}

QImage refresh_view(const ImageDoc& doc)
{
    if (!doc.select_area_shown || doc.selected.isNull())
        return doc.picture;
    QImage composed = doc.picture;
    QPainter painter(&composed);
    painter.drawImage(doc.selection.topLeft(), doc.selected);
    return composed;
}

void make_undo(ImageDoc& doc)
{
    doc.undo = doc.select_area_shown ? doc.selected.copy() : doc.picture.copy();
}

}  // namespace paint
