#include "wiring/start_warmup.h"

#include "platform/gui/window_icons.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

StartWarmUp::StartWarmUp()
    : m_thread([] {
        // The fonts first: the window's first text needs them; then the
        // program's icon, given to the windows once the main window is on
        // the screen.
        QFontDatabase::families();
        read_icon_ahead(icon_resource::program);
    })
{
}

FontConfigAhead::FontConfigAhead() : m_thread([] { FcInit(); }) {}
