#include "editor/ui/text_box.h"

#include "editor/tool_state.h"
#include "editor/tools/text_commit.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/frm_img_toolbar.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/tool_palette.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <cmath>
#include <functional>

namespace {

// A change of the text font on the picture's font, the box and its label;
// the box then takes the label's size.
void change_text_font(const std::function<void(QFont&)>& change)
{
    frm_img_tool* w = active_image_window();
    if (!w)
        return;
    change(w->doc.font);
    for (QWidget* box : {static_cast<QWidget*>(w->TextInput), static_cast<QWidget*>(w->lblTextSize)}) {
        QFont f = box->font();
        change(f);
        box->setFont(f);
    }
    w->lblTextSize->adjustSize();
    w->TextInput->resize(w->lblTextSize->sizeHint());
}

}  // namespace

void set_text_font_family(const QString& family)
{
    change_text_font([&family](QFont& f) { f.setFamily(family); });
}

void set_text_font_style(bool bold, bool italic)
{
    change_text_font([bold, italic](QFont& f) {
        f.setBold(bold);
        f.setItalic(italic);
    });
}

void place_text_box(frm_img_tool& w, QPointF at)
{
    // The text bar's font without the read-out's leading blank.
    if (frm_img_toolbar* bars = img_toolbar()) {
        const QString caption = bars->LblFont()->text();
        if (caption.size() > 1)
            w.doc.font.setFamily(caption.mid(1));
    }
    const double points = tool_settings[setting_id::text_size].value;
    if (points > 0)
        w.doc.font.setPointSizeF(points);
    QFont shown = w.doc.font;
    if (points > 0 && w.doc.zoom > 0)
        shown.setPointSizeF(points * w.doc.zoom / 100.0);
    w.TextInput->setFont(shown);
    w.lblTextSize->setFont(shown);
    QPalette pal = w.TextInput->palette();
    pal.setColor(QPalette::Text, w.doc.draw_color);
    w.TextInput->setPalette(pal);
    w.TextInput->move(static_cast<int>(std::lround(at.x())) + ImageViewSurface::k_edge,
                      static_cast<int>(std::lround(at.y())) + ImageViewSurface::k_edge);
    w.doc.text_shown = true;
    w.TextInput->show();
    w.TextInput->raise();
    w.TextInput_Key();
    w.TextInput->setFocus();
}

void apply_text(frm_img_tool& w)
{
    if (w.TextInput->isHidden())
        return;
    const double z = w.GetZoomFactor();
    if (z <= 0)
        return;
    // The box's place on the view, inside the view's edge.
    const QPointF box(w.TextInput->x() - ImageViewSurface::k_edge, w.TextInput->y() - ImageViewSurface::k_edge);
    text_commit::print_lines(w.doc.picture, w.doc.font, w.doc.draw_color, text_commit::print_position(box, z),
                             text_commit::lines_of(w.TextInput->toPlainText()), w.TextInput->logicalDpiY());
    w.TextInput->clear();
    w.lblTextSize->setText(QStringLiteral("M"));
    w.TextInput->hide();
    w.doc.text_shown = false;
    w.doc.text.clear();
    w.set_dirty(true);
    // The view drawn again from the picture.
    w.RealignZoom(-1, -1);
}
