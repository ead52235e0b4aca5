#pragma once
// The New Image dialog's presets and the size a typed width and height give.

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

struct NewImagePreset {
    QString name;   // the entry of the cover type list
    int width = 0;  // what the size boxes show
    int height = 0;
    int template_number = 0;  // the start picture, 1 to 3; 0: a plain colour
};

// The five entries in list order, "Custom" last.
const QList<NewImagePreset>& new_image_presets();
// The preset of that name; none for any other text.
std::optional<NewImagePreset> new_image_preset(const QString& name);

// The picture size for the typed width and height: each a number from 1 to
// imaging::max_side (a real number is rounded, halves to even), the picture
// exactly that size. None when either is no number or out of range.
std::optional<QSize> new_image_size(const QString& width, const QString& height);
