#pragma once
// Where the text tool puts its typing box and what font it prepares,
// without a window: the box at the pointer's picture pixel scaled to the
// view, its font scaled by the zoom, the picture's font unscaled (the text
// is laid down at the picture's own size).

#include <QPointF>
#include <QString>

namespace text_placement {

struct Placement {
    QPointF box;                    // the typing box's top left, view pixels
    double box_point_size = 0;      // the box's and the measuring label's font size
    double picture_point_size = 0;  // the size the text is printed at
};

// For a press, drag step or release at picture pixel (x, y), text size in
// points and zoom in percent: the box at zoom / 100 x (x, y), its font
// zoom / 100 x size.
Placement place(int x, int y, double text_size, double zoom);

// The font name the tool takes from the font label's caption, which holds
// one blank before the name: the caption from its second character on.
QString font_name(const QString& font_label_caption);

}  // namespace text_placement
