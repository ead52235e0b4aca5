#include "covers/cover_state.h"

namespace {
std::function<CoverState*()> g_source;
}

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

CoverState* active_cover_state()
{
    return g_source ? g_source() : nullptr;
}

void set_active_cover_source(std::function<CoverState*()> source)
{
    g_source = std::move(source);
}
