/*
 * Finds the active image window, opens pictures in new ones and supplies the editor's pointers.
 * The active window is looked up afresh from the window area at each request, while
 * current_image_window is a shared slot that callers assign themselves. The operations installed
 * for the tool palette go through the same lookup when they run, so one installation also serves
 * windows opened later, and they do nothing when no image window is active.
 */
#include "editor/ui/image_windows.h"

#include "app/main_window_host.h"
#include "editor/active_image_ops.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/frm_img_toolbar.h"
#include "editor/ui/text_box.h"
#include "editor/ui/tool_palette.h"
#include "editor/ui/tool_pictures.h"
#include "platform/gui/picture_reader.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>

namespace {

// A magnifying glass with a plus or a minus, hot spot at the glass's
// centre.
QCursor magnifier_cursor(bool plus)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The white pass is 4 wide and the black one 2 wide on top, which leaves a white rim of 1
        // on both sides of each line, so the glass shows on dark and light pictures alike.
        for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 4.0}, std::pair{QColor(Qt::black), 2.0}}) {
            p.setPen(QPen(colour, width));
            p.drawEllipse(QPointF(12, 12), 8, 8);
            p.drawLine(QPointF(18, 18), QPointF(28, 28));
            p.drawLine(QPointF(8, 12), QPointF(16, 12));
            if (plus)
                p.drawLine(QPointF(12, 8), QPointF(12, 16));
        }
    }
    return QCursor(pm, 12, 12);
}

}  // namespace

frm_img_tool* active_image_window()
{
    QMdiArea* area = main_host().window_area();
    if (!area)
        return nullptr;
    QMdiSubWindow* sub = area->currentSubWindow();
    return sub ? qobject_cast<frm_img_tool*>(sub->widget()) : nullptr;
}

QPointer<frm_img_tool>& current_image_window()
{
    // A QPointer turns null by itself when the window is destroyed, so callers must test it before
    // use.
    static QPointer<frm_img_tool> window;
    return window;
}

frm_img_tool* open_picture_window(const QImage& picture, const QString& path, const QByteArray& format)
{
    auto* w = new frm_img_tool();
    w->doc.tag = path;
    w->setWindowTitle(path + QStringLiteral(" - 100%"));
    w->show_window();
    w->put_picture(picture, path);
    // The kind of file it was, as its content tells, for the file commands.
    w->doc.opened_type = QString::fromLatin1(format);
    // The zoom goes to whichever image window is active now, looked up again after show_window; a
    // zoom not set is passed as 0, and fractions are cut off.
    if (frm_img_tool* active = active_image_window())
        active->set_zoom(static_cast<int>(active->doc.zoom_x.value_or(0)),
                         static_cast<int>(active->doc.zoom_y.value_or(0)));
    w->setup_image(path);
    return w;
}

QCursor view_tool_cursor(int tool)
{
    if (frm_img_toolbar* bars = img_toolbar())
        return bars->MyCursor(tool);
    return tool_cursor(tool);
}

void install_image_window_ops()
{
    ActiveImageOps& ops = active_image_ops();
    ops.set_pointer = [](const QCursor& cursor) {
        if (frm_img_tool* w = active_image_window())
            w->PaintArea->setCursor(cursor);
    };
    ops.drop_text = [] {
        if (frm_img_tool* w = active_image_window())
            w->drop_text();
    };
    ops.apply_text = [] {
        if (frm_img_tool* w = active_image_window())
            apply_text(*w);
    };
    ops.set_zoom_in = [] {
        if (frm_img_tool* w = active_image_window())
            w->doc.zoomin = true;
    };
}

QCursor zoom_in_cursor()
{
    return magnifier_cursor(true);
}

QCursor zoom_out_cursor()
{
    return magnifier_cursor(false);
}

QCursor move_selection_cursor()
{
    return QCursor(Qt::SizeAllCursor);
}
