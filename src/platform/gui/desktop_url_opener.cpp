#include "platform/gui/gui_seams.h"

#include "platform/test_mode.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopUrlOpener::open(const QString& url)
{
    if (!is_openable_url(url))
        return false;
    test_mode::log("open-url", url);
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}
