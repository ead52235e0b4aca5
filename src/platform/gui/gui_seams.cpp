/*
 * Connects the program's seams to real windows, the cursor and the browser, with the test mode
 * deciding how many of them. The busy cursor hooks are set in either mode.
 */
#include "platform/gui/gui_seams.h"

#include "platform/busy_cursor.h"
#include "platform/test_mode.h"

#include <QCursor>
#include <QGuiApplication>
#include <QString>

void install_gui_seams(QWidget* parent)
{
    set_busy_cursor_hooks({[] { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); },
                           [] { QGuiApplication::restoreOverrideCursor(); }});
    // Static, since the seam is handed its address and uses it after this call returns.
    static DesktopUrlOpener opener_;
    if (test_mode::active() && !test_mode::real_dialogs()) {
        if (qEnvironmentVariable("JACKETEER_URL_OPENER") == QLatin1String("desktop"))
            set_url_opener(&opener_);
        return;
    }
    static WidgetPrompter prompter_;
    static WidgetFileDialogs dialogs_;
    static WidgetColorDialogs colors_;
    // A later call reuses the same objects and only gives them the new parent.
    prompter_.set_parent(parent);
    dialogs_.set_parent(parent);
    colors_.set_parent(parent);
    set_prompter(&prompter_);
    set_file_dialogs(&dialogs_);
    set_color_dialogs(&colors_);
    // A test with real dialogs still opens no browser.
    if (!test_mode::active() || qEnvironmentVariable("JACKETEER_URL_OPENER") == QLatin1String("desktop"))
        set_url_opener(&opener_);
}
