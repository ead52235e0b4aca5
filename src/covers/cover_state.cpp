/*
 * Stores a cover window's pictures, visibility and layout; the picture setters store first, so an
 * image_changed override reads the new value.
 */
#include "covers/cover_state.h"

#include "covers/cover_types.h"

void CoverState::set_picture(CoverImage which, const QImage& picture)
{
    m_pictures[index(which)] = picture;
    image_changed(which);
}

void CoverState::set_image_visible(CoverImage which, bool visible)
{
    m_visible[index(which)] = visible;
    image_changed(which);
}

void CoverState::set_layout(const QString& mode, const QString& case_size)
{
    last_mode = mode;
    // Leaving a DVD full cover empties any earlier case size.
    case_type = mode == cover_mode::dvd_full_cover ? case_size : QString();
}
