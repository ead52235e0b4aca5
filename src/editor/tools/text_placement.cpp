/*
 * Scales a picture pixel and text size by the zoom: at 200 percent, pixel (10, 20) gives box (20,
 * 40).
 */
#include "editor/tools/text_placement.h"

namespace text_placement {

Placement place(int x, int y, double text_size, double zoom)
{
    const double z = zoom / 100;
    return {QPointF(z * x, z * y), z * text_size, static_cast<float>(text_size)};
}

QString font_name(const QString& font_label_caption)
{
    return font_label_caption.mid(1);
}

}  // namespace text_placement
