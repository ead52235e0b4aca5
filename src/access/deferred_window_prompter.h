#pragma once
// Varevu's messages as windows, with the window module (access/window_module.h)
// loaded and the application made only when the first message comes: a run
// that shows nothing, every download among them, loads no widget library
// and talks to no display. Where the module cannot be loaded, or Qt ends
// on a platform on which nobody sees a window (a display that does not
// answer), the messages go to the fallback prompter instead.

#include "platform/prompter.h"

#include <QByteArray>

namespace varevu {

class DeferredWindowPrompter : public Prompter {
public:
    // platforms: varevu::window_platforms of the environment (not empty).
    // argc and argv: the program's, for the application; they must outlive
    // this prompter.
    DeferredWindowPrompter(int& argc, char** argv, QByteArray platforms, Prompter& fallback);
    // Ends the window application, when one was made.
    ~DeferredWindowPrompter() override;
    DeferredWindowPrompter(const DeferredWindowPrompter&) = delete;
    DeferredWindowPrompter& operator=(const DeferredWindowPrompter&) = delete;

    PromptAnswer message(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& default_text) override;

private:
    // The prompter the messages go to, opening the window side the first time.
    Prompter& target();

    int& m_argc;
    char** m_argv;
    QByteArray m_platforms;
    Prompter& m_fallback;
    Prompter* m_target = nullptr;
    void (*m_close)() = nullptr;
};

}  // namespace varevu
