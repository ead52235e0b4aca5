#include "editor/ui/text_box.h"

#include "editor/tools/text_commit.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"

#include <QLabel>
#include <QPlainTextEdit>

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
