#include "wiring/start_warmup.h"

#include "platform/gui/window_icons.h"

#include <QFontDatabase>
#include <QImageReader>

StartWarmUp::StartWarmUp()
    : m_thread([] {
        // The fonts first: the window's first text comes before its menu
        // bar; then the program's icon, which the main window's creation
        // needs after its menu bar, but which would wait behind the plugins.
        QFontDatabase::families();
        read_icon_ahead(icon_resource::program);
        QImageReader::supportedImageFormats();
    })
{
}
