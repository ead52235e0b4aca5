#include "wiring/start_warmup.h"

#include <QFontDatabase>
#include <QImageReader>

StartWarmUp::StartWarmUp()
    : m_thread([] {
        // The fonts first: the window's first text comes before its menu
        // bar, and the program's icons, read meanwhile on the GUI thread,
        // would wait behind the plugins.
        QFontDatabase::families();
        QImageReader::supportedImageFormats();
    })
{
}
