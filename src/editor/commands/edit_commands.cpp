/*
 * Moves pixels between the picture, the floating selection and the clipboard. A floating selection
 * is several fields of the document that must agree: float_lifted sets its place and outline, and
 * the caller then fills its pixels and underlay. Commands that change the picture take their undo
 * copy first, and ask for a repaint once the fields are set.
 */
#include "editor/commands/edit_commands.h"

#include "editor/color_maths.h"
#include "editor/raster.h"
#include "editor/tool_state.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/selection_math.h"

#include <QClipboard>
#include <QGuiApplication>

namespace edit_commands {

namespace {

// Keeps a deep copy of the picture and empties the fields of a floating selection, so nothing from
// an earlier undo of a selection remains.
void take_picture_undo(ImageDoc& doc)
{
    doc.undo_of_selection = false;
    doc.undo_rect = {};
    doc.undo = doc.picture.copy();
    doc.undo_picture = {};
    doc.undo_back = {};
    doc.undo_area = {};
}

// The floating selection filled with the background colour, laid onto the
// picture, and its outline hidden.
void blank_and_settle(ImageDoc& doc, paint::PaintContext& ctx)
{
    // The fill must precede refresh_view, so that the blanked pixels are the ones laid down.
    if (!doc.selected.isNull())
        doc.selected.fill(color_value::to_rgb(ctx.background()));
    paint::refresh_view(doc);
    doc.select_area_shown = false;
    ctx.repaint();
}

void float_lifted(ImageDoc& doc, const selection_math::Lifted& lifted, const QRectF& marquee)
{
    doc.selection = lifted.picture;
    doc.selected_draw_position = lifted.press;
    doc.select_area = marquee;
    doc.select_area_shown = true;
}

}  // namespace

void copy(ImageDoc& doc)
{
    if (!doc.select_area_shown || doc.selected.isNull())
        return;
    QGuiApplication::clipboard()->setImage(doc.selected);
}

void cut(ImageDoc& doc, paint::PaintContext& ctx)
{
    if (!doc.select_area_shown)
        return;
    // Copied before the blanking below overwrites the pixels. The clipboard's image is unaffected
    // by that, since a QImage detaches when it is filled.
    copy(doc);
    // Undo brings the selection back floating as it was.
    paint::make_undo(doc);
    blank_and_settle(doc, ctx);
}

bool paste(ImageDoc& doc, paint::PaintContext& ctx)
{
    const QImage pasted = QGuiApplication::clipboard()->image();
    if (pasted.isNull())
        return false;
    // Undo brings back an earlier selection floating as it was; here it
    // stays in the picture where it lies.
    paint::refresh_view(doc);
    paint::make_undo(doc);
    doc.select_area_shown = false;
    const selection_math::Pasted place =
        selection_math::paste_at(QPointF(ctx.scroll()), pasted.size(), doc.zoom, doc.draw_position);
    float_lifted(doc, place.lifted, place.marquee);
    doc.selected = QImage(place.lifted.picture.size(), QImage::Format_RGB32);
    doc.selected.fill(Qt::white);
    QImage source = pasted.convertToFormat(QImage::Format_RGB32);
    raster::copy_block(doc.selected, {0, 0}, source, source.rect());
    // Taken after the earlier selection was laid down and before the new one is drawn, so the
    // underlay holds what really lies beneath.
    doc.selected_back = doc.picture.copy(doc.selection);
    paint::refresh_view(doc);
    ctx.repaint();
    return true;
}

void select_all(ImageDoc& doc, paint::PaintContext& ctx)
{
    const selection_math::Whole whole = selection_math::select_all(doc.picture.size(), doc.zoom, doc.draw_position);
    float_lifted(doc, whole.lifted, whole.marquee);
    doc.selected = doc.picture.copy(whole.lifted.picture);
    // The underlay is plain background, so moving the selection away uncovers that colour instead
    // of a second copy of the picture.
    doc.selected_back = QImage(whole.lifted.picture.size(), QImage::Format_RGB32);
    doc.selected_back.fill(color_value::to_rgb(ctx.background()));
    ctx.repaint();
}

void clear_selection(ImageDoc& doc, paint::PaintContext& ctx)
{
    // Taken even when no selection is shown, so the previous undo copy is replaced in either case.
    take_picture_undo(doc);
    if (doc.select_area_shown) {
        blank_and_settle(doc, ctx);
        return;
    }
    ctx.repaint();
}

}  // namespace edit_commands
