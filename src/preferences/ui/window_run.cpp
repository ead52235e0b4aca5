#include "preferences/ui/window_run.h"

#include "platform/gui/window_icons.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace {

std::function<void(QDialog&)>& driver()
{
    static std::function<void(QDialog&)> d;
    return d;
}

std::function<void(QDialog&)>& run_hook()
{
    static std::function<void(QDialog&)> h;
    return h;
}

void centre(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace

void set_window_driver(std::function<void(QDialog&)> d)
{
    driver() = std::move(d);
}

void reset_window_run()
{
    driver() = {};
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

void run_window(QDialog& window)
{
    centre(window);
    if (driver()) {
        window.show();
        driver()(window);
        return;
    }
    if (run_hook())
        run_hook()(window);
    window.exec();
}
