#include "access/deferred_window_prompter.h"

#include "access/window_module.h"
#include "platform/launcher.h"

#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <dlfcn.h>
#include <utility>

namespace varevu {
namespace {

// The module beside the program file itself (a link to the program leads
// to its real folder), never one from a folder the environment names.
QByteArray module_path()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFile::encodeName(QFileInfo(program).absolutePath() + QLatin1Char('/') +
                             QLatin1String(k_window_module_file));
}

}  // namespace

DeferredWindowPrompter::DeferredWindowPrompter(int& argc, char** argv, QByteArray platforms, Prompter& fallback)
    : m_argc(argc), m_argv(argv), m_platforms(std::move(platforms)), m_fallback(fallback)
{
}

DeferredWindowPrompter::~DeferredWindowPrompter()
{
    if (m_close)
        m_close();
}

Prompter& DeferredWindowPrompter::target()
{
    if (m_target)
        return *m_target;
    m_target = &m_fallback;
    // The module runs inside varevu: only a file that no one but its owner
    // (the user or root) may change is loaded, as for the companions.
    const QByteArray path = module_path();
    if (const std::optional<QString> reason = unsafe_program_reason(QFile::decodeName(path))) {
        std::fprintf(stderr, "varevu: no windows: %s\n", qPrintable(*reason));
        return *m_target;
    }
    // Kept loaded to the end: the application it makes lives until then.
    void* module = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    const auto open = module ? reinterpret_cast<VarevuWindowOpen>(::dlsym(module, "varevu_window_open")) : nullptr;
    const auto close = module ? reinterpret_cast<VarevuWindowClose>(::dlsym(module, "varevu_window_close")) : nullptr;
    if (!open || !close) {
        std::fprintf(stderr, "varevu: no windows: %s\n", ::dlerror());
        return *m_target;
    }
    m_close = close;
    if (Prompter* window = open(&m_argc, m_argv, m_platforms.constData()))
        m_target = window;
    return *m_target;
}

PromptAnswer DeferredWindowPrompter::message(const QString& text, PromptButtons buttons, PromptIcon icon,
                                             const QString& title)
{
    return target().message(text, buttons, icon, title);
}

std::optional<QString> DeferredWindowPrompter::input(const QString& prompt, const QString& title,
                                                     const QString& default_text)
{
    return target().input(prompt, title, default_text);
}

}  // namespace varevu
