#include "editor/ui/edit_menu.h"

#include "app/main_window_host.h"
#include "app/value_convert.h"
#include "editor/commands/edit_commands.h"
#include "editor/paint_engine.h"
#include "editor/tool_state.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/menu_items.h"
#include "editor/ui/tool_palette.h"
#include "editor/ui/window_paint_context.h"

#include <QAction>

namespace {

using convert::rounded;

// Undo and Redo alike: the move tool current while the copy is exchanged
// (a text box not applied goes), the view fitted to the picture's size.
// Undo then re-applies the zoom around the last pointer point.
bool exchange(frm_img_tool& w, bool reapply_zoom)
{
    const std::int16_t remembered = current_tool;
    select_tool(tool_id::move);
    const QImage before = paint::refresh_view(w.doc);
    const bool swapped = paint::swap_undo(w.doc);
    if (swapped) {
        // Changed when the user now sees another picture: an Undo that
        // brings back the same pixels (a window just opened, a click of
        // the eyedropper) changes nothing.
        w.mark_changed_since(before);
        w.fit_view_to_picture();
        w.RealignZoom(-1, -1);
        if (reapply_zoom)
            w.set_zoom(rounded(w.doc.zoom_x.value_or(0)), rounded(w.doc.zoom_y.value_or(0)));
    }
    select_tool(remembered);
    return swapped;
}

}  // namespace

// Each works on the active window only as far as that window offers it:
// what another window did since does not count.
void edit_undo()
{
    frm_img_tool* w = active_image_window();
    if (!w || !w->doc.undo_offered || !exchange(*w, true))
        return;
    offer_undo(*w, false, true);
}

void edit_redo()
{
    frm_img_tool* w = active_image_window();
    if (!w || !w->doc.redo_offered || !exchange(*w, false))
        return;
    offer_undo(*w, true, false);
}

void edit_cut()
{
    if (frm_img_tool* w = active_image_window()) {
        const QImage before = paint::refresh_view(w->doc);
        edit_commands::cut(w->doc, *w->doc.context);
        w->mark_changed_since(before);
    }
}

void edit_copy()
{
    if (frm_img_tool* w = active_image_window())
        edit_commands::copy(w->doc);
}

void edit_paste()
{
    frm_img_tool* w = active_image_window();
    if (!w)
        return;
    const QImage before = paint::refresh_view(w->doc);
    if (!edit_commands::paste(w->doc, *w->doc.context))
        return;
    w->mark_changed_since(before);
    select_tool(tool_id::move);
}

void edit_select_all()
{
    if (frm_img_tool* w = active_image_window())
        edit_commands::select_all(w->doc, *w->doc.context);
}

void edit_select_none()
{
    if (frm_img_tool* w = active_image_window()) {
        const QImage before = paint::refresh_view(w->doc);
        edit_commands::clear_selection(w->doc, *w->doc.context);
        w->mark_changed_since(before);
    }
}

void connect_edit_menu()
{
    connect_menu_item("mnu_edit_undo", edit_undo);
    connect_menu_item("mnu_edit_redo", edit_redo);
    connect_menu_item("mnu_edit_cut", edit_cut);
    connect_menu_item("mnu_edit_copy", edit_copy);
    connect_menu_item("mnu_edit_paste", edit_paste);
    connect_menu_item("mnu_edit_select_all", edit_select_all);
    connect_menu_item("mnu_edit_select_none", edit_select_none);
}
