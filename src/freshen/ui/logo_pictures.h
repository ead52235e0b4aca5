#pragma once
// Freshen's logo: the still picture along the left edge of the wizard's
// pages and the six frames of its animation while packages download, all
// 150 x 280 pixels and drawn here rather than shipped as files.

#include <QPixmap>

namespace freshen {

inline constexpr int logo_picture_count = 7;

// Picture 1 is the still logo, pictures 2 to 7 the animation frames; any
// other number gives the still logo.
QPixmap logo_picture(int number);

}  // namespace freshen
