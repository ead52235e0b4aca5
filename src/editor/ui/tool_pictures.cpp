/*
 * Paints the editor's small pictures at run time with QPainter, so no image files are read here.
 * Each public function hands painted_pixmap a size and a drawing function, and gets back a
 * transparent, antialiased pixmap. draw_tool is shared: tool_picture uses it for a button, and
 * tool_cursor shifts it beside a cross hair. A shape added to draw_tool therefore shows in both
 * places and has to stay inside the 20 x 20 square that both leave for it.
 */
#include "editor/ui/tool_pictures.h"

#include "editor/tool_state.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <functional>

namespace {

const QColor k_ink(0x20, 0x20, 0x20);
const QColor k_accent(0x2a, 0x6f, 0xc9);

// The pixmap is filled with transparency before the painter opens on it, because a new QPixmap
// holds undefined pixels. The drawing function starts from QPainter's defaults, a thin black pen
// and no brush, so it sets whatever else it needs.
QPixmap painted_pixmap(int w, int h, const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

// Coordinates are those of a 20 x 20 square at the painter's current origin. The ink pen is set
// ahead of the switch, which replaces any pen the caller left, and some cases then choose their
// own. The rectangle and the ellipse set no brush and come out hollow, since both callers arrive
// without one. An id with no case, the brush among them, draws nothing.
void draw_tool(QPainter& p, int tool)
{
    const QPen ink(k_ink, 1.4);
    p.setPen(ink);
    switch (tool) {
    case tool_id::move: {
        const QPolygonF arrow({{5, 2}, {5, 16}, {8.5, 12.5}, {11, 18}, {13, 17}, {10.5, 11.5}, {15, 11.5}});
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
        break;
    }
    case tool_id::pen:
        p.setBrush(k_accent);
        p.drawPolygon(QPolygonF({{4, 16}, {5, 12}, {14, 3}, {17, 6}, {8, 15}}));
        p.drawLine(QPointF(12.5, 4.5), QPointF(15.5, 7.5));
        break;
    case tool_id::magnifier:
        p.setBrush(QColor(0xdd, 0xee, 0xff));
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.setPen(QPen(k_ink, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11.8, 11.8), QPointF(17, 17));
        break;
    case tool_id::flood_fill:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{3, 9}, {9, 3}, {15, 9}, {9, 15}}));
        // The falling drop is filled only, so the outline pen is put away after the diamond has
        // used it.
        p.setPen(Qt::NoPen);
        p.setBrush(k_accent);
        p.drawEllipse(QPointF(16, 14), 2, 3);
        break;
    case tool_id::gradient: {
        // The gradient runs from x = 3 to x = 17, the left and right edges of the rectangle below
        // (3 + 14), so the full range from ink to white shows.
        QLinearGradient g(3, 0, 17, 0);
        g.setColorAt(0, k_ink);
        g.setColorAt(1, Qt::white);
        p.setBrush(g);
        p.drawRect(QRectF(3, 5, 14, 10));
        break;
    }
    case tool_id::select_area:
        p.setPen(QPen(k_ink, 1.2, Qt::DashLine));
        p.drawRect(QRectF(3.5, 4.5, 13, 11));
        break;
    case tool_id::airbrush:
        p.setPen(Qt::NoPen);
        p.setBrush(k_accent);
        for (const QPointF pt : {QPointF(6, 6), QPointF(10, 4), QPointF(14, 7), QPointF(8, 10), QPointF(12, 11),
                                 QPointF(5, 13), QPointF(15, 14), QPointF(10, 16)})
            p.drawEllipse(pt, 1.1, 1.1);
        break;
    case tool_id::crop:
        p.setPen(QPen(k_ink, 2));
        // Two angles cross at (6, 6) and (14, 14) and enclose an 8 x 8 square, with their ends
        // standing out past it.
        p.drawPolyline(QPolygonF({{6, 2}, {6, 14}, {18, 14}}));
        p.drawPolyline(QPolygonF({{2, 6}, {14, 6}, {14, 18}}));
        break;
    case tool_id::eyedropper:
        p.setBrush(k_accent);
        p.drawPolygon(QPolygonF({{3, 17}, {4, 14}, {12, 6}, {14, 8}, {6, 16}}));
        p.setBrush(k_ink);
        p.drawEllipse(QPointF(15, 5), 2.5, 2.5);
        break;
    case tool_id::rectangle:
        p.drawRect(QRectF(3.5, 5.5, 13, 9));
        break;
    case tool_id::ellipse:
        p.drawEllipse(QRectF(3, 5, 14, 10));
        break;
    case tool_id::text: {
        QFont f(QStringLiteral("Serif"));
        // The size is in pixels, not points, so the letter keeps its proportion to the square
        // whatever the screen's resolution.
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case tool_id::eraser:
        p.setBrush(QColor(0xf4, 0xb6, 0xc2));
        p.drawPolygon(QPolygonF({{3, 13}, {10, 6}, {16, 12}, {11, 17}, {6, 17}}));
        p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 15.5));
        break;
    default:
        break;
    }
}

}  // namespace

QPixmap tool_picture(int tool)
{
    // The brush and ids outside 0 to count - 1 get a null pixmap instead of an empty 20 x 20 one,
    // so a caller can test for it with isNull.
    if (tool == tool_id::brush || tool < 0 || tool >= tool_id::count)
        return {};
    return painted_pixmap(20, 20, [tool](QPainter& p) { draw_tool(p, tool); });
}

QCursor tool_cursor(int tool)
{
    if (tool == tool_id::move)
        return QCursor(Qt::ArrowCursor);
    // A cross hair with the tool's picture beside it; the hot spot at the
    // cross's centre.
    const QPixmap pm = painted_pixmap(32, 32, [tool](QPainter& p) {
        // The same cross is drawn twice, 3 wide in white and then 1 wide in black, so that it
        // stands out on dark and light pictures alike. The order matters: the white would cover
        // the black.
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(7, 0, 7, 14);
        p.drawLine(0, 7, 14, 7);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(7, 0, 7, 14);
        p.drawLine(0, 7, 14, 7);
        // Moves the origin so that the tool's square covers 11 to 31, inside the 32 x 32 cursor
        // and clear of the cross's centre.
        p.translate(11, 11);
        if (tool != tool_id::brush)
            draw_tool(p, tool);
        else
            p.drawEllipse(QPointF(9, 9), 6, 6);
    });
    return QCursor(pm, 7, 7);
}

QPixmap shape_style_picture(int style)
{
    return painted_pixmap(18, 18, [style](QPainter& p) {
        // Only the two special styles are tested: fill only loses the pen, border only loses the
        // brush, and any other value is drawn with both.
        p.setPen(style == shape_style_id::fill_only ? QPen(Qt::NoPen) : QPen(k_ink, 1.5));
        p.setBrush(style == shape_style_id::border_only ? QBrush(Qt::NoBrush) : QBrush(k_accent));
        p.drawRect(QRectF(2.5, 4.5, 13, 9));
    });
}

QPixmap pen_type_picture(int type)
{
    return painted_pixmap(18, 18, [type](QPainter& p) {
        p.setPen(QPen(k_ink, 1.5));
        if (type == pen_type_id::straight_line) {
            p.drawLine(QPointF(3, 15), QPointF(15, 3));
        } else {
            QPainterPath path(QPointF(2, 12));
            path.cubicTo(QPointF(6, 2), QPointF(10, 18), QPointF(16, 5));
            p.drawPath(path);
        }
    });
}

QPixmap drop_down_arrow()
{
    return painted_pixmap(9, 6, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(k_ink);
        p.drawPolygon(QPolygonF({{0, 0}, {9, 0}, {4.5, 5}}));
    });
}

QPixmap apply_text_picture()
{
    return painted_pixmap(16, 16, [](QPainter& p) {
        p.setPen(QPen(QColor(0x1f, 0x8a, 0x2e), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygonF({{3, 8}, {7, 12}, {13, 4}}));
    });
}

QPixmap cancel_text_picture()
{
    return painted_pixmap(16, 16, [](QPainter& p) {
        p.setPen(QPen(QColor(0xc0, 0x25, 0x25), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(4, 4, 12, 12);
        p.drawLine(12, 4, 4, 12);
    });
}
