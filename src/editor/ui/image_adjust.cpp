/*
 * Carries image commands from picking the target window to showing the changed picture.
 * run_dialog_command() finds the window, calls begin() to settle the selection, lets the callback
 * run its dialog, and restores the tool; the callback's dialog reaches the picture through
 * put_back(). The component factory is shared state that decides what make_component() hands out.
 */
#include "editor/ui/image_adjust.h"

#include "app/log.h"
#include "app/main_window_host.h"
#include "app/value_convert.h"
#include "editor/imaging/limits.h"
#include "editor/paint_engine.h"
#include "editor/tool_state.h"
#include "editor/tools/paint_tools.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/tool_palette.h"
#include "editor/ui/window_paint_context.h"
#include "platform/prompter.h"

#include <QPointer>

namespace image_adjust {

namespace {

ComponentFactory& factory()
{
    // Starts empty on first use, which make_component() takes as a call for the real component.
    static ComponentFactory f;
    return f;
}

}  // namespace

frm_img_tool* target()
{
    frm_img_tool* w = active_image_window();
    if (!w || w->doc.picture.isNull())
        return nullptr;
    return w;
}

void begin(frm_img_tool& window)
{
    // Runs even when no selection is shown, so a caller that wants the old tool back must note it
    // before begin().
    select_tool(tool_id::move);
    if (!window.doc.select_area_shown || !window.doc.context)
        return;
    paint::ToolFrame frame{window.doc, *window.doc.context, window.doc.zoom, &window.doc.picture, {}, false};
    paint::settle_selection(frame);
}

void redraw(frm_img_tool& window)
{
    window.set_zoom(convert::rounded(window.doc.zoom_x.value_or(0)), convert::rounded(window.doc.zoom_y.value_or(0)));
}

void run_dialog_command(const std::function<bool(frm_img_tool& window)>& ask)
{
    frm_img_tool* target = image_adjust::target();
    if (!target)
        return;
    const std::int16_t remembered = current_tool;
    begin(*target);
    // The dialog may outlive the image window; the QPointer turns null then, and the redraw is
    // skipped.
    const QPointer<frm_img_tool> window(target);
    const bool redrawn = ask(*target);
    if (window && !redrawn)
        redraw(*window);
    select_tool(remembered);
}

void put_back(frm_img_tool& window, const QImage& result)
{
    if (result.isNull())
        return;
    // The undo copy must be taken while doc still holds the old picture.
    paint::make_undo(window.doc);
    window.doc.picture = result;
    window.set_dirty(true);
    window.fit_view_to_picture();
    redraw(window);
    offer_undo(window, true, false);
}

void report_refusal(const imaging::Component& component)
{
    const QString& reason = component.refusal();
    add_log(QStringLiteral("Image: refused: ") + reason, 2);
    const QSize size = component.refused_size();
    QString text = QStringLiteral("The picture cannot be changed: ");
    if (size.isValid() || size.width() != 0 || size.height() != 0)
        text += QStringLiteral("the result would be %1 x %2 pixels, and each side may be from 1 to %3 pixels (%4).")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(imaging::max_side)
                    .arg(reason);
    else
        text += reason + QLatin1Char('.');
    prompter().message(text, PromptButtons::ok, PromptIcon::warning, QStringLiteral("Image"));
}

std::unique_ptr<imaging::Component> make_component()
{
    if (factory())
        return factory()();
    return std::make_unique<imaging::Component>();
}

void set_component_factory(ComponentFactory f)
{
    // Affects only components made afterwards; those already handed out stay as they are.
    factory() = std::move(f);
}

}  // namespace image_adjust
