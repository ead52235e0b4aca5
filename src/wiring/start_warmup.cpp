#include "wiring/start_warmup.h"

#include "platform/gui/window_icons.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

StartWarmUp::StartWarmUp(const FontConfigAhead& fonts)
    : m_thread([&fonts] {
        // The fonts first: the window's first text needs them; then the
        // program's icon, given to the windows once the main window is on
        // the screen.
        fonts.wait();
        QFontDatabase::families();
        read_icon_ahead(icon_resource::program);
    })
{
}

namespace {

// Set and cleared on the GUI thread, which also reads it.
const FontConfigAhead* live_font_config = nullptr;

}  // namespace

FontConfigAhead::FontConfigAhead()
    : m_thread([this] {
        FcInit();
        m_done.count_down();
    })
{
    live_font_config = this;
}

FontConfigAhead::~FontConfigAhead()
{
    live_font_config = nullptr;
}

void FontConfigAhead::wait_for_live()
{
    if (live_font_config)
        live_font_config->wait();
}
