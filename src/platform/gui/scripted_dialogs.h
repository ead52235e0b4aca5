#pragma once
// The modal dialogs' seam for the scripted test mode: a dialog about to run
// asks whether a handler answers its kind ("imgx_dialog", "resize", ...);
// the scripted mode's library (scripted/scripted_mode.h) installs one per
// kind when it starts. The handler drives the shown dialog as a user would
// and returns once it has answered it. With none installed for the kind (a
// user's run) the dialog runs its own loop.

#include <functional>

class QString;
class QWidget;

namespace scripted_dialogs {

using handler = std::function<void(QWidget& dialog)>;

// Sets the handler of one kind of dialog; empty: none.
void install(const QString& kind, const handler& answer);

// The handler of a kind whose dialog is a Window: answer gets it as one (a
// dialog of another class is left alone), after first() when one is given.
template <class Window>
void install_for(const QString& kind, void (*answer)(Window&), void (*first)() = nullptr)
{
    install(kind, [answer, first](QWidget& shown) {
        if (first)
            first();
        if (auto* window = dynamic_cast<Window*>(&shown))
            answer(*window);
    });
}

// Shows the dialog and hands it to the handler of its kind; false (the
// dialog untouched) when that kind has none.
bool answer(const QString& kind, QWidget& dialog);

}  // namespace scripted_dialogs
