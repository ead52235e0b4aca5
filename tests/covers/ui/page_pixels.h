#pragma once
// Places on a printed page rendered as a picture.

// Twips to pixels of a page rendered at dpi.
inline double px(double twips, int dpi)
{
    return twips * dpi / 1440.0;
}
