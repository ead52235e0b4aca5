#include "editor/new_image_presets.h"

#include "editor/imaging/limits.h"

#include <cmath>

const QList<NewImagePreset>& new_image_presets()
{
    static const QList<NewImagePreset> presets = {
        {QStringLiteral("Default DVD Size"), 1207, 800, 1},
        {QStringLiteral("Default CD/VCD Front Size"), 650, 650, 2},
        {QStringLiteral("Default CD/VCD Back Size"), 825, 650, 3},
        {QStringLiteral("Default CD Disc Label Size"), 650, 650, 2},
        {QStringLiteral("Custom"), 400, 300, 0},
    };
    return presets;
}

std::optional<NewImagePreset> new_image_preset(const QString& name)
{
    for (const NewImagePreset& p : new_image_presets())
        if (p.name == name)
            return p;
    return std::nullopt;
}

namespace {

std::optional<int> side(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Halves to the even neighbour: the default rounding mode.
    const double whole = std::nearbyint(value);
    if (whole < 1 || whole > imaging::max_side)
        return std::nullopt;
    // The picture is as large as the user typed: the editor's picture boxes
    // add their two pixels of frame outside the picture, never to it.
    return static_cast<int>(whole);
}

}  // namespace

std::optional<QSize> new_image_size(const QString& width, const QString& height)
{
    const std::optional<int> w = side(width);
    const std::optional<int> h = side(height);
    if (!w || !h)
        return std::nullopt;
    return QSize(*w, *h);
}
