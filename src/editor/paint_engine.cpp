#include "editor/paint_engine.h"

#include <QPainter>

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

}  // namespace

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
