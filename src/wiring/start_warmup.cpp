#include "wiring/start_warmup.h"

#include "platform/gui/window_icons.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

namespace {

// The icon is made from its pictures only when something asks for them
// (platform/gui/lazy_icon.h). A window system asks as the main window is
// shown; a platform without one (offscreen, minimal) never does, and there
// the pictures are not read ahead for nothing.
bool shows_window_icons()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

StartWarmUp::StartWarmUp(const FontConfigAhead& fonts)
    : m_thread([&fonts, window_system_shows_icons = shows_window_icons()] {
        // The fonts first: the window's first text needs them; then the
        // program's icon, given to the windows once the main window is on
        // the screen.
        fonts.wait();
        QFontDatabase::families();
        if (window_system_shows_icons)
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
