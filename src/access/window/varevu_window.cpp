// The window side of Varevu (access/window_module.h): its application and
// the prompter that shows message boxes, in a module of their own.

#include "access/varevu.h"
#include "access/window_module.h"
#include "platform/gui/gui_seams.h"

#include <QApplication>

#include <memory>

namespace {

std::unique_ptr<QApplication> g_app;
std::unique_ptr<WidgetPrompter> g_prompter;

}  // namespace

extern "C" __attribute__((visibility("default"))) Prompter* varevu_window_open(int* argc, char** argv,
                                                                               const char* platforms)
{
    // The list ends in "offscreen": a display that does not answer leaves Qt
    // there instead of ending the program.
    qputenv("QT_QPA_PLATFORM", platforms);
    g_app = std::make_unique<QApplication>(*argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Varevu"));
    if (varevu::draws_off_screen(QApplication::platformName()))
        return nullptr;
    g_prompter = std::make_unique<WidgetPrompter>();
    return g_prompter.get();
}

extern "C" __attribute__((visibility("default"))) void varevu_window_close()
{
    g_prompter.reset();
    g_app.reset();
}
