/*
 * Lets the user pick a color, packed as an integer with red in the lowest byte.
 */
#include "platform/gui/gui_seams.h"

#include <QColor>
#include <QColorDialog>

std::optional<std::int32_t> WidgetColorDialogs::choose_color(std::int32_t initial, const QString& title)
{
    // 0xFF8000 unpacks to red 0, green 128, blue 255.
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, m_parent, title);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
}
