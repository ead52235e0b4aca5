#include "platform/gui/gui_seams.h"

#include "platform/launcher.h"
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

void install_gui_seams(QWidget* parent)
{
    if (test_mode::active())
        return;
    static WidgetPrompter prompter_;
    static WidgetFileDialogs dialogs_;
    static DesktopUrlOpener opener_;
    prompter_.set_parent(parent);
    dialogs_.set_parent(parent);
    set_prompter(&prompter_);
    set_file_dialogs(&dialogs_);
    set_url_opener(&opener_);
}
