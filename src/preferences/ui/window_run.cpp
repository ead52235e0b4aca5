/*
 * Centres a dialog on the primary screen, offers it to the scripted handler of its kind and enters
 * exec() only when that handler did not answer it. The one hook is shared by the whole program and
 * sees just the dialogs that reach exec().
 */
#include "preferences/ui/window_run.h"

#include "platform/gui/scripted_dialogs.h"
#include "platform/gui/window_icons.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace {

std::function<void(QDialog&)>& run_hook()
{
    // Made at first use, so it exists however early a hook is set.
    static std::function<void(QDialog&)> h;
    return h;
}

void centre(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace

void reset_window_run()
{
    run_hook() = {};
}

void set_run_window_hook(std::function<void(QDialog&)> hook)
{
    run_hook() = std::move(hook);
}

void set_program_icon(QWidget& window)
{
    window.setWindowIcon(resource_icon(icon_resource::program));
}

void run_window(QDialog& window, const QString& kind)
{
    centre(window);
    if (scripted_dialogs::answer(kind, window))
        return;
    if (run_hook())
        run_hook()(window);
    window.exec();
}
